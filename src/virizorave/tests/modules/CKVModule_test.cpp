#include "virizorave/modules/CKVModule.h"

#include <gtest/gtest.h>

#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/values/CKVStringTable.h"

using namespace zt::test;

namespace {

using Texts = std::vector<std::string>;

class ModuleValueTest : public NameSpaceTestBase {
 protected:
  void SetUp() override {
    NameSpaceTestBase::SetUp();
    Describe("units");
    m_objModuleID = Load("units");
    ASSERT_TRUE(m_objModuleID.IsValid());
    m_lvModule = m_objModuleID.GetNameSpace()->GetKeltorValue();
  }
  void TearDown() override {
    m_lvModule = nullptr;
    m_objModuleID.Clear();
  }
  KeltorValuePtr Get(CKeltorValue* lvTable, const char* szName) {
    return keltor::GetPropValue(lvTable, Str(szName).get());
  }

  CModuleID m_objModuleID;
  KeltorPtr<CKVModule> m_lvModule;
};

TEST_F(ModuleValueTest, LocalIsTheModuleAndOtherNamesFallBackToTheBuiltins) {
  EXPECT_TRUE(keltor::HasPropValue(m_lvModule.get(), Str("local").get()));
  EXPECT_EQ(Get(m_lvModule.get(), "local").get(), m_lvModule.get());
  EXPECT_EQ(m_lvModule->GetSizeImpl(), 0);  // not an entry
  EXPECT_EQ(m_lvModule->GetPrototype(), m_pPool->GetBuiltinsNameSpace());
  EXPECT_EQ(std::string(m_lvModule->ToDebugString().c_str()), "[Module id=" + std::to_string(m_objModuleID.GetModuleIndex()) + " name=units]");

  KeltorValuePtr lvName = m_lvModule->GetInstancePropValue(m_pPool->GetPropName("name").get());
  ASSERT_TRUE(lvName);
  EXPECT_STREQ(KeltorCast<CKVString>(lvName.get())->GetChars(), "units");
}

TEST_F(ModuleValueTest, DottedPathsMakeStringTablesAndRefuseToGoThroughOtherValues) {
  EXPECT_TRUE(m_lvModule->AddString("a.b.c", "x"));
  EXPECT_TRUE(m_lvModule->AddString("a.b.d", "y"));
  KeltorValuePtr lvA = Get(m_lvModule.get(), "a");
  ASSERT_NE(KeltorCast<CKVStringTable>(lvA.get()), nullptr);
  KeltorValuePtr lvB = Get(lvA.get(), "b");
  ASSERT_NE(KeltorCast<CKVStringTable>(lvB.get()), nullptr);
  EXPECT_EQ(Get(lvB.get(), "c").get(), Str("x").get());
  EXPECT_EQ(Get(lvB.get(), "d").get(), Str("y").get());

  ASSERT_TRUE(m_lvModule->AddString("t", "x"));
  LogCapture capture;
  EXPECT_FALSE(m_lvModule->AddString("t.u", "y"));
  EXPECT_EQ(capture.Texts().at(0),
            "Already have value [String 'x'] at path t in module [Module id=" +
                std::to_string(m_objModuleID.GetModuleIndex()) + " name=units] and it isn't string table property list.");
  capture.Clear();
  // The same full path twice: the first value stays.
  EXPECT_FALSE(m_lvModule->AddString("t", "z"));
  EXPECT_EQ(Get(m_lvModule.get(), "t").get(), Str("x").get());
}

TEST_F(ModuleValueTest, FormatStringsAreParsedBeforeTheyAreFiled) {
  EXPECT_TRUE(m_lvModule->AddFormatString("msg.turn", "Turn @turn@"));
  EXPECT_NE(KeltorCast<CKVFormatString>(Get(Get(m_lvModule.get(), "msg").get(), "turn").get()), nullptr);

  LogCapture capture;
  EXPECT_FALSE(m_lvModule->AddFormatString("msg.bad", "Turn @turn"));
  EXPECT_TRUE(capture.Contains("'Turn @turn' is not a valid format string in [Module id=" +
                               std::to_string(m_objModuleID.GetModuleIndex()) + " name=units]."));
  EXPECT_FALSE(keltor::HasPropValue(Get(m_lvModule.get(), "msg").get(), Str("bad").get()));
}

TEST_F(ModuleValueTest, TheLastDefaultImportBecomesThePrototype) {
  Describe("first");
  Describe("second");
  CModuleID objFirst = Load("first");
  CModuleID objSecond = Load("second");
  CKVModule* lvFirst = objFirst.GetNameSpace()->GetKeltorValue();
  CKVModule* lvSecond = objSecond.GetNameSpace()->GetKeltorValue();
  ASSERT_TRUE(lvFirst->AddString("shared", "from first"));
  EXPECT_TRUE(m_lvModule->SetUsingModule(lvFirst));
  EXPECT_EQ(Get(m_lvModule.get(), "shared").get(), Str("from first").get());
  EXPECT_TRUE(m_lvModule->SetUsingModule(lvSecond));
  EXPECT_EQ(m_lvModule->GetPrototype(), lvSecond);
  EXPECT_FALSE(keltor::HasPropValue(m_lvModule.get(), Str("shared").get()));
  m_lvModule->SetUsingModule(lvFirst);  // let go of the second before it unloads
}

TEST_F(ModuleValueTest, DeclaredScriptPropertiesMayDispatchUntilTheyHoldAValue) {
  KeltorPtr<CKVString> lvName = Str("speed");
  ASSERT_TRUE(m_lvModule->AddInstancePropValue(lvName.get(), m_pPool->GetNull()));
  EXPECT_TRUE(m_lvModule->MayPropDispatchImpl(lvName.get()));
  EXPECT_EQ(m_lvModule->GetPropDispatcherImpl(lvName.get(), nullptr), static_cast<CDispatcher*>(m_lvModule.get()));
  ASSERT_TRUE(m_lvModule->SetInstancePropValue(lvName.get(), Str("fast").get()));
  EXPECT_FALSE(m_lvModule->MayPropDispatchImpl(lvName.get()));
  EXPECT_FALSE(m_lvModule->MayPropDispatchImpl(Str("nowhere").get()));
  LogCapture capture;
  EXPECT_FALSE(m_lvModule->AddInstancePropValue(lvName.get(), m_pPool->GetNull()));
  EXPECT_TRUE(capture.Contains("Call AddPropValue(lvPropName, lvInstanceValue) failed in [Module id=" +
                               std::to_string(m_objModuleID.GetModuleIndex()) + " name=units]"));
}

}  // namespace
