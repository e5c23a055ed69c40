// The template table of a module: the three build steps and their failures, run-time additions
// and removals, look-ups by template base, and clearing.
#include <gtest/gtest.h>

#include "virizorave/tests/modules/TemplateTestSupport.h"

namespace zt::test {
namespace {

using Texts = std::vector<std::string>;

class CTemplateTableTest : public TemplateModuleTestBase {
 protected:
  CTemplateTable* Table() { return m_pGame->GetTemplateTable().get(); }
};

TEST_F(CTemplateTableTest, BuiltTemplatesCarryTheirSlotAndNameAndAreInitialised) {
  ASSERT_TRUE(Build(m_pGame, {{"TextStyle", "body"}, {"TitleStyle", "title"}, {"Sound", "click"}}));
  EXPECT_EQ(Table()->GetProcessState(), CTemplateTable::PROCESS_STATE_BUILT);
  EXPECT_TRUE(Table()->GetPendingTemplates().empty());
  // A derived type files under its template base: body and title share one name table.
  CTemplate* pBody = Find(m_pGame, m_lvTextStyle, "body");
  CTemplate* pTitle = Find(m_pGame, m_lvTextStyle, "title");
  CTemplate* pClick = Find(m_pGame, m_lvSound, "click");
  ASSERT_TRUE(pBody && pTitle && pClick);
  EXPECT_EQ(pBody->GetTemplateIndex(), 0);
  EXPECT_EQ(pTitle->GetTemplateIndex(), 1);
  EXPECT_EQ(pClick->GetTemplateIndex(), 0);
  EXPECT_STREQ(pTitle->GetNameCStr(), "title");
  EXPECT_EQ(pTitle->GetObjDef(), m_lvTitleStyle);
  EXPECT_EQ(pTitle->GetTemplateBaseDef(), m_lvTextStyle);
  EXPECT_TRUE(pTitle->IsInitialized());
  EXPECT_TRUE(pTitle->IsRoot());
  std::vector<std::shared_ptr<CTemplateNameTable>> vecTables;
  ASSERT_TRUE(Table()->GetNameTables(vecTables));
  ASSERT_EQ(vecTables.size(), 2u);
  EXPECT_EQ(vecTables[0]->GetBaseDef(), m_lvTextStyle);
  EXPECT_EQ(vecTables[1]->GetBaseDef(), m_lvSound);
}

TEST_F(CTemplateTableTest, AModuleWithoutTemplatesPassesEveryStepAndMakesNoNameTable) {
  EXPECT_TRUE(Table()->ProcessTemplateNames());
  EXPECT_TRUE(Table()->BuildDescs());
  EXPECT_TRUE(Table()->BuildTemplates());
  EXPECT_EQ(Table()->GetProcessState(), CTemplateTable::PROCESS_STATE_BUILT);
  EXPECT_FALSE(Table()->HasNameTable(m_lvTextStyle));
}

TEST_F(CTemplateTableTest, OneNameTwiceUnderOneBaseFailsButUnderTwoBasesBothLoad) {
  LogCapture capture;
  ASSERT_TRUE(Table()->AddTemplateBlueprint(Blueprint("TextStyle", "x").get()));
  ASSERT_TRUE(Table()->AddTemplateBlueprint(Blueprint("TitleStyle", "x").get()));
  EXPECT_FALSE(Table()->ProcessTemplateNames());
  EXPECT_EQ(Table()->GetProcessState(), CTemplateTable::PROCESS_STATE_READING_TEMPLATES);
  EXPECT_TRUE(Logged(capture, "Already had entry for \"x\""));
  EXPECT_TRUE(Logged(capture, "nTemplateIndex >= 0 is false"));

  EXPECT_TRUE(Build(m_pSnd, {{"TextStyle", "x"}, {"Sound", "x"}}));
  EXPECT_NE(Find(m_pSnd, m_lvTextStyle, "x"), nullptr);
  EXPECT_NE(Find(m_pSnd, m_lvSound, "x"), nullptr);
}

TEST_F(CTemplateTableTest, ATypeThatIsUnknownOrNoTemplateStopsTheNames) {
  struct Case {
    const char* szType;
    const char* szMessage;
  };
  for (const Case& c : {Case{"Nothing", "Couldn't find definition for type \"Nothing\" starting in name space"},
                        Case{"Plain", "Type \"Plain\" mapped to def "}}) {
    Table()->ClearTable();
    LogCapture capture;
    ASSERT_TRUE(Table()->AddTemplateBlueprint(Blueprint(c.szType, "t").get()));
    EXPECT_FALSE(Table()->ProcessTemplateNames()) << c.szType;
    EXPECT_TRUE(Logged(capture, c.szMessage)) << ::testing::PrintToString(capture.Texts());
    EXPECT_EQ(Table()->GetProcessState(), CTemplateTable::PROCESS_STATE_READING_TEMPLATES);
  }
}

TEST_F(CTemplateTableTest, StepsRunOnlyInTheirOwnStateAndRefuseForeignBlueprints) {
  LogCapture capture;
  EXPECT_FALSE(Table()->AddTemplateBlueprint(Blueprint("TextStyle", "a", CBlueprintObject::NAME_MODULE_OBJECT).get()));
  EXPECT_TRUE(Logged(capture, "spBlueprint->GetNameType() == CBlueprintObject::NAME_TYPE_TEMPLATE is false"));
  EXPECT_FALSE(Table()->BuildTemplates());
  ASSERT_TRUE(Table()->AddTemplateBlueprint(Blueprint("TextStyle", "a").get()));
  ASSERT_TRUE(Table()->ProcessTemplateNames());
  EXPECT_FALSE(Table()->AddTemplateBlueprint(Blueprint("TextStyle", "b").get()));
  EXPECT_FALSE(Table()->BuildTemplates());
  EXPECT_TRUE(Logged(capture, "GetProcessState() == PROCESS_STATE_DESCS is false"));
  EXPECT_EQ(Table()->GetPendingTemplates().size(), 1u);
  EXPECT_EQ(Find(m_pGame, m_lvTextStyle, "a"), nullptr);
}

TEST_F(CTemplateTableTest, RunTimeAdditionsAndRemovals) {
  ASSERT_TRUE(Build(m_pGame, {{"TextStyle", "body"}}));
  CTemplate* pBody = Find(m_pGame, m_lvTextStyle, "body");
  ASSERT_NE(pBody, nullptr);
  LogCapture capture;
  EXPECT_FALSE(Table()->AddTemplate(pBody));
  EXPECT_TRUE(Logged(capture, "has already been added to a module."));
  KeltorPtr<CTemplate> lvClash = Loose(m_pGame, m_lvTitleStyle, "body");
  EXPECT_FALSE(Table()->AddTemplate(lvClash.get()));
  EXPECT_TRUE(Logged(capture, "Already had template named body of type "));
  EXPECT_EQ(lvClash->GetTemplateIndex(), -1);

  KeltorPtr<CTemplate> lvNew = Loose(m_pGame, m_lvTitleStyle, "heading");
  EXPECT_TRUE(Table()->RemoveTemplate(lvNew.get())) << "in no table: nothing to do";
  ASSERT_TRUE(Table()->AddTemplate(lvNew.get()));
  EXPECT_EQ(lvNew->GetTemplateIndex(), 1);
  EXPECT_EQ(Find(m_pGame, m_lvTextStyle, "heading"), lvNew.get());
  ASSERT_TRUE(Table()->RemoveTemplate(lvNew.get()));
  EXPECT_EQ(lvNew->GetTemplateIndex(), -1);
  EXPECT_EQ(Find(m_pGame, m_lvTextStyle, "heading"), nullptr);
  ASSERT_TRUE(Table()->AddTemplate(lvNew.get()));
  EXPECT_EQ(Find(m_pGame, m_lvTextStyle, "heading"), lvNew.get());
}

TEST_F(CTemplateTableTest, LookUpsByBaseAndClearing) {
  LogCapture capture;
  EXPECT_EQ(Table()->GetNameTable(m_lvPlain), nullptr);
  EXPECT_TRUE(Logged(capture, "kvBaseDef->IsTemplateBase() is false"));
  EXPECT_FALSE(Table()->HasNameTable(m_lvSound));
  std::vector<CTemplate*> vecTemplates;
  ASSERT_TRUE(Table()->GetAllTemplatesOfType(m_lvSound, vecTemplates));
  EXPECT_TRUE(vecTemplates.empty());
  EXPECT_TRUE(Table()->HasNameTable(m_lvSound));

  ASSERT_TRUE(Build(m_pGame, {{"TextStyle", "a"}, {"TextStyle", "b"}}));
  ASSERT_TRUE(Table()->GetAllTemplatesOfType(m_lvTextStyle, vecTemplates));
  EXPECT_EQ(Names(vecTemplates), (Texts{"a", "b"}));
  std::vector<KeltorPtr<CKVTemplateRef>> vecRefs;
  ASSERT_TRUE(Table()->GetAllTemplateRefsOfType(m_lvTextStyle, vecRefs));
  ASSERT_EQ(vecRefs.size(), 2u);

  KeltorPtr<CTemplate> lvA(Find(m_pGame, m_lvTextStyle, "a"));
  ASSERT_TRUE(Table()->ClearTable());
  EXPECT_EQ(Table()->GetProcessState(), CTemplateTable::PROCESS_STATE_READING_TEMPLATES);
  EXPECT_FALSE(Table()->HasNameTable(m_lvTextStyle));
  EXPECT_FALSE(Table()->HasNameTable(m_lvSound));
  std::vector<std::shared_ptr<CTemplateNameTable>> vecTables;
  ASSERT_TRUE(Table()->GetNameTables(vecTables));
  EXPECT_TRUE(vecTables.empty());
  EXPECT_FALSE(lvA->IsInitialized()) << "cleared templates are cleaned up";
}

}  // namespace
}  // namespace zt::test
