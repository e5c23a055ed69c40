// The name table of one template base: index reuse, names and templates stored under them,
// refusals that leave the table as it was; the template class; document locations for messages.
#include <gtest/gtest.h>

#include "virizorave/modules/CParseContext.h"
#include "virizorave/tests/modules/TemplateTestSupport.h"

namespace zt::test {
namespace {

class CTemplateNameTableTest : public TemplateModuleTestBase {
 protected:
  void SetUp() override {
    TemplateModuleTestBase::SetUp();
    m_spTable = CTemplateNameTable::Create(m_lvTextStyle);
    ASSERT_NE(m_spTable, nullptr);
  }
  void TearDown() override {
    m_spTable.reset();
    TemplateModuleTestBase::TearDown();
  }
  int32_t Add(const char* szName) { return m_spTable->AddTemplate(Str(szName).get()); }
  // A template stored under a new entry of the name.
  KeltorPtr<CTemplate> Stored(const char* szName) {
    KeltorPtr<CTemplate> lvTemplate = Loose(m_pGame, m_lvTextStyle);
    const int32_t nIndex = Add(szName);
    EXPECT_TRUE(m_spTable->SetTemplate(nIndex, lvTemplate.get())) << szName;
    return lvTemplate;
  }

  std::shared_ptr<CTemplateNameTable> m_spTable;
};

TEST_F(CTemplateNameTableTest, FreedIndicesComeBackOldestFirstBeforeNewOnes) {
  KeltorPtr<CTemplate> lvA = Stored("a");
  KeltorPtr<CTemplate> lvB = Stored("b");
  KeltorPtr<CTemplate> lvC = Stored("c");
  EXPECT_EQ(lvA->GetName(), Str("a").get());
  EXPECT_EQ(m_spTable->GetIndex(Str("c").get()), 2);
  ASSERT_TRUE(m_spTable->ClearTemplate(1, lvB.get()));
  ASSERT_TRUE(m_spTable->ClearTemplate(0, lvA.get()));
  EXPECT_FALSE(m_spTable->HasName(Str("a").get()));
  EXPECT_EQ(Add("d"), 1);
  EXPECT_EQ(Add("e"), 0);
  EXPECT_EQ(Add("f"), 3);
  EXPECT_EQ(m_spTable->GetTemplate(Str("c").get()), lvC.get());
  EXPECT_FALSE(lvA->IsInitialized()) << "a cleared template is cleaned up";
}

TEST_F(CTemplateNameTableTest, ANameIsTakenOnceEvenBeforeItsTemplateIsSet) {
  ASSERT_EQ(Add("a"), 0);
  LogCapture capture;
  EXPECT_EQ(Add("a"), -1);
  EXPECT_TRUE(capture.Contains("Already had entry for \"a\""));
  EXPECT_EQ(m_spTable->GetTemplate(0), nullptr);
  EXPECT_TRUE(capture.Texts().size() == 1u) << "a valid entry without template answers null quietly";
}

TEST_F(CTemplateNameTableTest, AWrongClearChangesNothing) {
  KeltorPtr<CTemplate> lvA = Stored("a");
  KeltorPtr<CTemplate> lvOther = Loose(m_pGame, m_lvTextStyle, "a");
  LogCapture capture;
  EXPECT_FALSE(m_spTable->ClearTemplate(5, lvA.get()));
  EXPECT_FALSE(m_spTable->ClearTemplate(0, lvOther.get()));
  const std::string strPrefix = "Template " + std::string(lvA->ToDebugString().c_str());
  EXPECT_TRUE(capture.Contains(strPrefix + " was not stored at index 5"));
  EXPECT_TRUE(capture.Contains("Template " + std::string(lvOther->ToDebugString().c_str()) +
                               " was not stored at index 0"));
  EXPECT_EQ(m_spTable->GetTemplate(0), lvA.get());
  EXPECT_TRUE(lvA->IsInitialized());
}

TEST_F(CTemplateNameTableTest, SetTemplateRenamesAndRefusesForeignTypes) {
  const int32_t nIndex = Add("fancy");
  KeltorPtr<CTemplate> lvSound = Loose(m_pGame, m_lvSound, "beep");
  LogCapture capture;
  EXPECT_FALSE(m_spTable->SetTemplate(nIndex, lvSound.get()));
  EXPECT_TRUE(Logged(capture, " was not of correct type "));
  EXPECT_EQ(m_spTable->GetTemplate(nIndex), nullptr);
  EXPECT_STREQ(lvSound->GetNameCStr(), "beep");

  KeltorPtr<CTemplate> lvTitle = Loose(m_pGame, m_lvTitleStyle, "old");
  ASSERT_TRUE(m_spTable->SetTemplate(nIndex, lvTitle.get()));
  EXPECT_STREQ(lvTitle->GetNameCStr(), "fancy");
  EXPECT_FALSE(m_spTable->SetTemplate(nIndex, Loose(m_pGame, m_lvTextStyle).get()));
  EXPECT_TRUE(capture.Contains("Already had a template in entry with name fancy"));
}

TEST_F(CTemplateNameTableTest, ClearTableKeepsEntriesAndAClearedIndexIsInvalid) {
  KeltorPtr<CTemplate> lvA = Stored("a");
  KeltorPtr<CTemplate> lvB = Stored("b");
  ASSERT_TRUE(m_spTable->ClearTable());
  EXPECT_FALSE(lvA->IsInitialized());
  EXPECT_EQ(m_spTable->GetTemplate(Str("b").get()), lvB.get());
  ASSERT_TRUE(m_spTable->ClearTemplate(0, lvA.get()));
  LogCapture capture;
  EXPECT_EQ(m_spTable->GetTemplate(0), nullptr);
  EXPECT_EQ(m_spTable->GetName(0), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in invalid template index 0"));
}

TEST_F(CTemplateNameTableTest, ATemplateDescribesItselfWithItsName) {
  KeltorPtr<CTemplate> lvA = Stored("a");
  const std::string strExpected = "[Object {" + std::to_string(lvA->DataGetPoolIndex()) + "} " +
                                  std::to_string(lvA->GetObjectID()) + " TextStyle - a]";
  EXPECT_EQ(std::string(lvA->ToDebugString().c_str()), strExpected);
}

TEST_F(CTemplateNameTableTest, ProcessRecordsAreSetOnce) {
  CTemplateProcessData objData(Blueprint("TextStyle", "a").get());
  EXPECT_TRUE(objData.SetBaseDefAndIndex(m_lvTextStyle, 0));
  LogCapture capture;
  EXPECT_FALSE(objData.SetBaseDefAndIndex(m_lvTextStyle, 1));
  EXPECT_TRUE(capture.Contains("m_lvBaseDef == 0 is false"));
  EXPECT_FALSE(CTemplateProcessData(Blueprint("Sound", "s").get()).SetBaseDefAndIndex(m_lvPlain, 0));
  EXPECT_TRUE(capture.Contains("lvBaseDef->IsTemplateBase() is false"));
  EXPECT_EQ(objData.GetTemplateIndex(), 0);
}

TEST_F(CTemplateNameTableTest, LocationStringsSayWhatIsKnown) {
  struct Case {
    int32_t nLine;
    int32_t nColumn;
    const char* szExpected;
  };
  for (const Case& c : {Case{12, 5, "a.xml(12:5)"}, Case{12, -1, "a.xml(12)"}, Case{-1, 5, "a.xml"}}) {
    CParseContext objContext(m_pPool);
    objContext.m_lvResourceName = Str("a.xml");
    objContext.m_nLine = c.nLine;
    objContext.m_nColumn = c.nColumn;
    KeltorPtr<CKVString> lvLocation = objContext.GetLocationString();
    ASSERT_NE(lvLocation, nullptr);
    EXPECT_STREQ(lvLocation->GetChars(), c.szExpected);
  }
  LogCapture capture;
  EXPECT_EQ(CParseContext(m_pPool).GetLocationString(), nullptr);
  EXPECT_TRUE(Logged(capture, "m_lvResourceName is NULL"));
}

}  // namespace
}  // namespace zt::test
