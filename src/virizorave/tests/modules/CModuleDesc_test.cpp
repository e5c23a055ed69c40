// Module descriptions: the binding of module items, counted once per description, and the
// fields a new description starts with.
#include "virizorave/modules/CModuleDesc.h"

#include <gtest/gtest.h>

#include <memory>

#include "testsupport/LogCapture.h"
#include "virizorave/modules/CModuleItems.h"
#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

class TModuleDescItems : public CModuleItems {
 public:
  CZTString GetLibraryName() const override { return CZTString("keltor-test-2_15.dll"); }
};

class ModuleDescTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }
  std::shared_ptr<CModuleDesc> MakeDesc(const char* szRef) {
    CModuleRef objRef;
    EXPECT_TRUE(CModuleRef::FromString(m_pPool, szRef, objRef));
    return std::make_shared<CModuleDesc>(objRef, CZTString("/nowhere"));
  }
};

TEST_F(ModuleDescTest, ANewDescriptionHoldsOnlyItsReferenceAndDirectory) {
  auto spDesc = MakeDesc("t:n");
  EXPECT_STREQ(spDesc->GetModuleRef().GetFullNameCStr(), "t:n");
  EXPECT_EQ(spDesc->GetDirectory(), "/nowhere");
  EXPECT_EQ(spDesc->GetSavePotential(), DONT_CARE);
  EXPECT_TRUE(spDesc->GetRunnableName().empty());
  EXPECT_TRUE(spDesc->GetDLLName().empty());
  EXPECT_TRUE(spDesc->GetImports().empty());
  EXPECT_TRUE(spDesc->GetFiles().empty());
  EXPECT_EQ(spDesc->GetModuleItems(), nullptr);
  ASSERT_TRUE(spDesc->SetKeltorVersion("3.0"));
  EXPECT_EQ(spDesc->GetKeltorVersion(), CKeltorVersion(CZTString("3.0")));
}

TEST_F(ModuleDescTest, ItemsAreBoundOnceAndKeepOneReferencePerDescription) {
  TModuleDescItems items;
  {
    auto spFirst = MakeDesc("t:a");
    auto spSecond = MakeDesc("t:b");
    ASSERT_TRUE(spFirst->SetModuleItems(&items));
    LogCapture capture;
    EXPECT_FALSE(spFirst->SetModuleItems(&items));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"m_spModuleItems == 0 is false"});
    EXPECT_EQ(items.GetRefCount(), 1);
    EXPECT_EQ(spFirst->GetModuleItems(), &items);

    ASSERT_TRUE(spSecond->SetModuleItems(&items));
    EXPECT_EQ(items.GetRefCount(), 2);
    EXPECT_TRUE(spSecond->ClearModuleItems());
    EXPECT_TRUE(spSecond->ClearModuleItems());  // nothing bound: still true, no change
    EXPECT_EQ(items.GetRefCount(), 1);
    EXPECT_EQ(spSecond->GetModuleItems(), nullptr);
  }
  // The first description let go of its reference as it went.
  EXPECT_EQ(items.GetRefCount(), 0);
}

TEST_F(ModuleDescTest, BindingNoItemsIsRefused) {
  auto spDesc = MakeDesc("t:n");
  LogCapture capture;
  EXPECT_FALSE(spDesc->SetModuleItems(nullptr));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in NULL pModuleItems"});
}

}  // namespace
}  // namespace zt::test
