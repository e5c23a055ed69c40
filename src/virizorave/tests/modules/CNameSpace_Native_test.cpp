// A name space's native side: classes are registered once per name however many modules offer
// them, value types become module properties with reusable name-space type IDs, and a GO type
// name is registered once.
#include <gtest/gtest.h>

#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/modules/CGOType.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"
#include "ztcommon/IntrusivePtr.h"

using namespace zt::test;

namespace {

class TNativeFactory : public CObjectFactory {
 public:
  using CObjectFactory::CObjectFactory;
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool*, CKVObjectDef*) override { return nullptr; }
};

// A value type of a module's own, not one of the pool's built-ins.
class TNativeModuleValue : public CTmplTypedValue<TNativeModuleValue, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TNativeModuleValue> s_typeData("NativeModuleValue", nullptr);
    return &s_typeData;
  }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
};

class NameSpaceNativeTest : public NameSpaceTestBase {
 protected:
  void SetUp() override {
    NameSpaceTestBase::SetUp();
    Describe("base");
    Import(Describe("user"), Ref("base"), Str("b"), true);
    m_objUser = Load("user");
    ASSERT_TRUE(m_objUser.IsValid());
    m_pUser = m_objUser.GetNameSpace();
    m_pBase = m_pUser->GetImportNameSpace(0);
  }
  void TearDown() override { m_objUser.Clear(); }

  CModuleID m_objUser;
  CNameSpace* m_pUser = nullptr;
  CNameSpace* m_pBase = nullptr;
};

TEST_F(NameSpaceNativeTest, AGoTypeNameIsRegisteredOnce) {
  auto spFirst = std::make_shared<CGOType>(Str("Unit"));
  auto spSecond = std::make_shared<CGOType>(Str("Unit"));
  EXPECT_TRUE(m_pUser->RegisterGOType(spFirst));
  LogCapture capture;
  EXPECT_FALSE(m_pUser->RegisterGOType(spSecond));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Already had GO type 'Unit' registered in user"});
  EXPECT_EQ(m_pUser->GetGOType(Str("Unit").get()), spFirst);
  // Another module keeps its own GO types.
  EXPECT_TRUE(m_pBase->RegisterGOType(spSecond));
  // Nothing is bound yet, so there is no definition to hand out.
  std::vector<CKVObjectDef*> vecDefs;
  EXPECT_TRUE(m_pUser->AppendAllGODefs(vecDefs));
  EXPECT_TRUE(vecDefs.empty());
  EXPECT_TRUE(m_pUser->UnregisterAllGOTypes());
  EXPECT_TRUE(m_pUser->RegisterGOType(spSecond));
}

TEST_F(NameSpaceNativeTest, AClassAUsingImportOffersIsNotRegisteredAgain) {
  // Counted objects: the object manager holds a reference on each class it keeps.
  zt::IntrusivePtr<TNativeFactory> spBaseFactory(new TNativeFactory("CNative"));
  zt::IntrusivePtr<TNativeFactory> spUserFactory(new TNativeFactory("CNative"));
  TNativeFactory& objBaseFactory = *spBaseFactory;
  TNativeFactory& objUserFactory = *spUserFactory;
  ASSERT_TRUE(m_pBase->AddClass(&objBaseFactory));
  const int32_t nClassID = m_pBase->GetClassID(Str("CNative").get());
  ASSERT_GE(nClassID, 0);
  EXPECT_TRUE(m_pUser->AddClass(&objUserFactory));
  EXPECT_EQ(m_pUser->GetClassID(Str("CNative").get()), nClassID);
  // Removing what the user never registered leaves the base module's class in place.
  EXPECT_TRUE(m_pUser->RemoveClass(&objUserFactory));
  EXPECT_EQ(m_pBase->GetClassID(Str("CNative").get()), nClassID);
  EXPECT_TRUE(m_pBase->RemoveClass(&objBaseFactory));
  EXPECT_EQ(m_pBase->GetClassID(Str("CNative").get()), -1);
}

TEST_F(NameSpaceNativeTest, AValueTypeBecomesAModulePropertyWithAReusedTypeID) {
  KeltorPtr<CKVType> lvType = TNativeModuleValue::CreateType(m_pPool, TNativeModuleValue::GetStaticTypeData());
  ASSERT_TRUE(lvType);
  ASSERT_TRUE(m_pUser->AddKeltorType(lvType.get()));
  const int32_t nID = lvType->GetNameSpaceTypeID();
  EXPECT_EQ(m_pUser->GetKeltorType(nID), lvType.get());
  EXPECT_EQ(keltor::GetPropValue(m_pUser->GetKeltorValue(), Str("NativeModuleValue").get()).get(), lvType.get());

  LogCapture capture;
  EXPECT_FALSE(m_pUser->AddKeltorType(lvType.get()));
  EXPECT_FALSE(m_pBase->RemoveKeltorType(lvType.get()));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"lvType->GetNameSpaceTypeID() < 0 is false",
                                                       "lvType->GetModuleID().GetNameSpace() == this is false"}));
  ASSERT_TRUE(m_pUser->RemoveKeltorType(lvType.get()));
  EXPECT_EQ(lvType->GetNameSpaceTypeID(), -1);
  EXPECT_FALSE(keltor::HasPropValue(m_pUser->GetKeltorValue(), Str("NativeModuleValue").get()));
  ASSERT_TRUE(m_pUser->AddKeltorType(lvType.get()));
  EXPECT_EQ(lvType->GetNameSpaceTypeID(), nID);
  EXPECT_TRUE(m_pUser->RemoveKeltorType(lvType.get()));
}

}  // namespace
