#include "virizorave/modules/CModuleItems.h"

#include <gtest/gtest.h>

#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/values/CKVFile.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"

using namespace zt::test;

namespace {

using Texts = std::vector<std::string>;

class TItemsTestFactory : public CObjectFactory {
 public:
  TItemsTestFactory() : CObjectFactory("TItemsTestClass") {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool*, CKVObjectDef*) override { return nullptr; }
};

// Items with one factory: the list's reference is the factory's only one.
class TFactoryItems : public TNameSpaceTestItems {
 public:
  TFactoryItems() : TNameSpaceTestItems("keltor-factory-2_15.dll") {}
  bool AddStandardItems() override {
    const bool bFilled = TNameSpaceTestItems::AddStandardItems();
    AddFactory(new TItemsTestFactory());
    return bFilled;
  }
};

class ModuleItemsTest : public NameSpaceTestBase {
 protected:
  TScopedModuleItemsList m_itemsList;
};

TEST(ModuleItemsCounting, TheFirstHolderFillsAndTheLastEmptiesEvenAfterAFailedFill) {
  TNameSpaceTestItems objItems("keltor-count-2_15.dll");
  LogCapture capture;
  objItems.Release();
  EXPECT_EQ(capture.Texts(), Texts{"m_nRefCount > 0 is false"});
  EXPECT_EQ(objItems.GetRefCount(), 0);
  EXPECT_EQ(objItems.m_nEmptied, 0);
  capture.Clear();

  objItems.m_bFillSucceeds = false;
  objItems.AddRef();
  EXPECT_EQ(capture.Texts(), Texts{"Call AddStandardItems() failed"});
  objItems.AddRef();
  EXPECT_EQ(objItems.m_nFilled, 1);
  EXPECT_EQ(objItems.GetRefCount(), 2);
  objItems.Release();
  EXPECT_EQ(objItems.m_nEmptied, 0);
  objItems.Release();
  EXPECT_EQ(objItems.m_nEmptied, 1);

  // The cycle repeats: a module unloaded everywhere and loaded again fills its items again.
  objItems.m_bFillSucceeds = true;
  objItems.AddRef();
  EXPECT_EQ(objItems.m_nFilled, 2);
  objItems.Release();
}

TEST(ModuleItemsCounting, NullItemsAreRefused) {
  TNameSpaceTestItems objItems("keltor-null-2_15.dll");
  LogCapture capture;
  EXPECT_FALSE(objItems.AddKeltorType(nullptr));
  EXPECT_FALSE(objItems.AddEnumCreateFunc(nullptr));
  objItems.AddFactory(nullptr);
  EXPECT_EQ(capture.Texts(), (Texts{"pTypeData is NULL", "Handed in NULL pfCreateEnum", "Handed in NULL pFactory"}));
  EXPECT_TRUE(objItems.GetKeltorTypes().empty());
  EXPECT_TRUE(objItems.GetEnumCreateFuncs().empty());
  EXPECT_TRUE(objItems.GetFactories().empty());
}

TEST_F(ModuleItemsTest, FactoriesBecomeClassesOfTheNameSpaceWhileItIsLoaded) {
  TFactoryItems objItems;
  ASSERT_TRUE(m_itemsList.Get().AddModuleItems(&objItems));
  Describe("classes", "keltor-factory-2_15.dll");
  KeltorPtr<CKVString> lvClassName = Str("TItemsTestClass");
  {
    CModuleID objLoaded = Load("classes");
    ASSERT_TRUE(objLoaded.IsValid());
    CNameSpaceNameTable* pClasses = objLoaded.GetNameSpace()->GetNameTable(0);
    const int32_t nClassID = pClasses->LookupID(lvClassName.get());
    ASSERT_GE(nClassID, 0);
    EXPECT_EQ(m_pPool->GetObjectManager()->GetFactoryName(nClassID), std::string("TItemsTestClass"));
    // Unloading gives the class back before the name tables go.
    LogCapture capture;
    objLoaded.Clear();
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_STREQ(m_pPool->GetObjectManager()->GetFactoryName(nClassID), "");
  }
  EXPECT_TRUE(objItems.GetFactories().empty());
}

std::shared_ptr<CEnum> MakeEmptyNamedEnum(CKeltorPool* pPool) {
  return std::make_shared<CEnum>(pPool, "Empty", std::initializer_list<const char*>{});
}

TEST_F(ModuleItemsTest, TheLoadHooksCheckTheirArgumentsAndSkipANullEnumerationFunction) {
  TNameSpaceTestItems objItems("keltor-hooks-2_15.dll");
  objItems.m_vecEnums = {&MakeEmptyNamedEnum};
  objItems.AddRef();
  LogCapture capture;
  EXPECT_FALSE(objItems.LoadPreScriptItems(nullptr, nullptr));
  EXPECT_FALSE(objItems.UnloadPreScriptItems(m_pPool, nullptr));
  EXPECT_EQ(capture.Texts(), (Texts{"Handed in NULL pPool", "Handed in NULL pNameSpace"}));
  for (const auto& rRecord : capture.Records()) EXPECT_EQ(rRecord.strFunction.rfind("CModuleItems::", 0), 0u);
  objItems.Release();
}

class FileConstructorTest : public NameSpaceTestBase {};

TEST_F(FileConstructorTest, AFileNamedWithAModuleIsRelativeToTheModulesDirectory) {
  auto spDesc = std::make_shared<CModuleDesc>(Ref("maps"), CZTString("/content/maps"));
  Offer(spDesc);
  CModuleID objMaps = Load("maps");
  ASSERT_TRUE(objMaps.IsValid());
  CKVType* lvFileType = m_pPool->GetRegisteredType<CKVFile>();
  ASSERT_NE(lvFileType->GetConstructor(), nullptr);
  KeltorValuePtr lvResult = lvFileType->GetConstructor()(
      m_pPool, lvFileType, CKeltorArray(m_pPool, {objMaps.GetNameSpace()->GetKeltorValue(), Str("tex/a.png").get()}));
  CKVFile* lvFile = KeltorCast<CKVFile>(lvResult.get());
  ASSERT_NE(lvFile, nullptr);
  EXPECT_STREQ(lvFile->GetFullPath()->GetChars(), "/content/maps/tex/a.png");
  EXPECT_STREQ(lvFile->GetRelativePath()->GetChars(), "tex/a.png");

  // A module value whose name space has gone names no directory.
  KeltorPtr<CKVModule> lvKept(objMaps.GetNameSpace()->GetKeltorValue());
  objMaps.Clear();
  LogCapture capture;
  lvResult = lvFileType->GetConstructor()(m_pPool, lvFileType, CKeltorArray(m_pPool, {lvKept.get(), Str("x").get()}));
  EXPECT_EQ(lvResult, nullptr);
  EXPECT_EQ(capture.Texts(), Texts{"pNameSpace is NULL"});
  capture.Clear();
  lvResult = lvFileType->GetConstructor()(m_pPool, lvFileType, CKeltorArray(m_pPool, {Str("x").get(), Str("y").get()}));
  EXPECT_TRUE(KeltorIsFailure(lvResult));
  EXPECT_TRUE(capture.Contains("ERROR (lvArgError0): [String 'x'] not the correct type of value."));
  EXPECT_TRUE(capture.Contains("ERROR (lvArgsConvertResult): Failed to convert one of the two arguments."));
}

}  // namespace
