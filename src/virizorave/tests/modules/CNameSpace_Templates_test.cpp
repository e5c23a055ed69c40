// A name space's templates: listings over the imports, references by plain and aliased names,
// their qualified names, run-time additions and removals, and the module's script builtins.
#include <gtest/gtest.h>

#include <set>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/tests/modules/TemplateTestSupport.h"

namespace zt::test {
namespace {

using Texts = std::vector<std::string>;

class NameSpaceTemplatesTest : public TemplateModuleTestBase {
 protected:
  void SetUp() override {
    TemplateModuleTestBase::SetUp();
    ASSERT_TRUE(Build(m_pGame, {{"TextStyle", "body"}, {"TitleStyle", "title"}}));
    ASSERT_TRUE(Build(m_pArt, {{"TextStyle", "fancy"}, {"Sound", "ding"}}));
    ASSERT_TRUE(Build(m_pSnd, {{"TextStyle", "loud"}}));
    ASSERT_TRUE(Build(m_pDeep, {{"TextStyle", "hidden"}}));
    ASSERT_TRUE(Build(m_pBase, {}));
  }
  CKVModule* Module() { return m_pGame->GetKeltorValue(); }
  std::string ErrorOf(const KeltorValuePtr& lvResult) {
    const CKVError* lvError = KeltorCast<CKVError>(lvResult.get());
    return lvError && lvError->GetMessage() ? lvError->GetMessage()->GetChars() : "<no error>";
  }
  static Texts SetNames(CKeltorValue* lvSet) {
    Texts vecNames;
    auto* lvIndexed = KeltorCast<CKVIndexedSet>(lvSet);
    for (int32_t i = 0; lvIndexed && i < lvIndexed->GetIndexUpperBoundImpl(); ++i) {
      auto* pTemplate = dynamic_cast<CTemplate*>(lvIndexed->GetIndexedValueImpl(i).get());
      vecNames.emplace_back(pTemplate ? pTemplate->GetNameCStr() : "?");
    }
    return vecNames;
  }
};

TEST_F(NameSpaceTemplatesTest, AllTemplatesOfATypeAreOwnThenEachDirectImports) {
  std::vector<CTemplate*> vecTemplates;
  ASSERT_TRUE(m_pGame->GetAllTemplatesOfType(m_lvTextStyle, vecTemplates));
  EXPECT_EQ(Names(vecTemplates), (Texts{"body", "title", "fancy", "loud"}));
  std::vector<KeltorPtr<CKVTemplateRef>> vecRefs;
  ASSERT_TRUE(m_pGame->GetAllTemplateRefsOfType(m_lvSound, vecRefs));
  ASSERT_EQ(vecRefs.size(), 1u);
  EXPECT_STREQ(vecRefs[0]->GetName()->GetChars(), "ding");
  EXPECT_EQ(vecRefs[0]->GetModuleID().GetNameSpace(), m_pArt);
}

TEST_F(NameSpaceTemplatesTest, ReferencesByPlainAndAliasedNames) {
  EXPECT_TRUE(m_pGame->HasTemplate(m_lvTextStyle, Str("title").get()));
  EXPECT_TRUE(m_pGame->HasTemplate(m_lvTextStyle, Str("art.fancy").get()));
  KeltorPtr<CKVTemplateRef> lvRef = m_pGame->CreateTemplateRef(m_lvTextStyle, Str("art.fancy").get());
  ASSERT_NE(lvRef, nullptr);
  EXPECT_EQ(lvRef->GetModuleID().GetNameSpace(), m_pArt);
  EXPECT_EQ(lvRef->GetTemplate(), Find(m_pArt, m_lvTextStyle, "fancy"));
  KeltorPtr<CKVString> lvQualified = m_pGame->MakeQualifiedTemplateName(lvRef.get());
  ASSERT_NE(lvQualified, nullptr);
  EXPECT_STREQ(lvQualified->GetChars(), "art.fancy");

  LogCapture capture;
  // Neither a plain name of an import nor an unknown one is found, and neither is an error.
  EXPECT_EQ(m_pGame->CreateTemplateRef(m_lvTextStyle, Str("fancy").get()), nullptr);
  EXPECT_FALSE(m_pGame->HasTemplate(m_lvTextStyle, Str("nothing").get()));
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
  EXPECT_FALSE(m_pGame->HasTemplate(m_lvPlain, Str("title").get()));
  EXPECT_TRUE(Logged(capture, "lvBaseDef->IsTemplateBase() is false"));
}

TEST_F(NameSpaceTemplatesTest, AddingAndRemovingAtRunTime) {
  KeltorPtr<CTemplate> lvNew = Loose(m_pGame, m_lvTextStyle, "extra");
  ASSERT_TRUE(m_pGame->AddTemplate(lvNew.get()));
  EXPECT_TRUE(m_pGame->HasTemplate(m_lvTextStyle, Str("extra").get()));
  // The template now holds its module by a reference below the loaded state.
  EXPECT_EQ(lvNew->GetFromModuleID().GetLoadState(), CNameSpace::LOAD_STATE_KELTOR_SCRIPT - 1);

  LogCapture capture;
  EXPECT_FALSE(m_pArt->RemoveTemplate(lvNew.get()));
  EXPECT_TRUE(Logged(capture, "lvTemplate->GetFromNameSpace() == this is false"));
  EXPECT_TRUE(m_pGame->HasTemplate(m_lvTextStyle, Str("extra").get()));

  ASSERT_TRUE(m_pGame->RemoveTemplate(lvNew.get()));
  EXPECT_FALSE(m_pGame->HasTemplate(m_lvTextStyle, Str("extra").get()));
  EXPECT_EQ(lvNew->GetFromModuleID().GetLoadState(), CNameSpace::LOAD_STATE_LOADED);
}

TEST_F(NameSpaceTemplatesTest, ObjectDescriptionsByNameReportWhatIsMissing) {
  const std::string strModule = "module " + std::to_string(m_pGame->m_nModuleID) + " game";
  LogCapture capture;
  EXPECT_EQ(m_pGame->GetObjectDesc(Str("nothing").get()), nullptr);
  EXPECT_TRUE(capture.Contains("No object description with name nothing in " + strModule));
  EXPECT_EQ(m_pGame->GetObjectDesc(Str("nowhere.thing").get()), nullptr);
  EXPECT_TRUE(capture.Contains("Error processing qualified name nowhere.thing in " + strModule + "."));
}

// ---- The module value's builtins

TEST_F(NameSpaceTemplatesTest, ScriptLookUpsAnswerValuesOrErrorValues) {
  CKeltorArray arrKnown(m_pPool, {m_lvTextStyle, Str("title").get()});
  EXPECT_EQ(Module()->BuiltinQuery_hasTemplate(arrKnown).get(), m_pPool->GetTrue());
  KeltorValuePtr lvTemplate = Module()->BuiltinQuery_getTemplate(arrKnown);
  EXPECT_EQ(lvTemplate.get(), Find(m_pGame, m_lvTextStyle, "title"));

  CKeltorArray arrUnknown(m_pPool, {m_lvTextStyle, Str("nothing").get()});
  EXPECT_EQ(Module()->BuiltinQuery_hasTemplate(arrUnknown).get(), m_pPool->GetFalse());
  LogCapture capture;
  KeltorValuePtr lvRefError = Module()->BuiltinQuery_getTemplateRef(arrUnknown);
  const std::string strExpected = "nothing is not the name of a template ref of type " +
                                  std::string(CKeltorValue::SafeToDebugString(m_lvTextStyle).c_str()) +
                                  " in module game";
  EXPECT_EQ(ErrorOf(lvRefError), strExpected);
  KeltorValuePtr lvTemplateError = Module()->BuiltinQuery_getTemplate(arrUnknown);
  EXPECT_EQ(ErrorOf(lvTemplateError), strExpected);
  EXPECT_TRUE(Logged(capture, "(lvResult): " + strExpected));
}

TEST_F(NameSpaceTemplatesTest, ScriptAdditionsReportFailuresAsErrorValues) {
  LogCapture capture;
  KeltorValuePtr lvResult = Module()->BuiltinMethod_addTemplate(CKeltorArray(m_pPool, {m_pPool->GetNull()}));
  EXPECT_EQ(ErrorOf(lvResult).rfind("Failed to add template ", 0), 0u) << ErrorOf(lvResult);
  EXPECT_TRUE(Logged(capture, "Handed in NULL lvTemplate to "));

  KeltorPtr<CTemplate> lvNew = Loose(m_pGame, m_lvTextStyle, "extra");
  EXPECT_EQ(Module()->BuiltinMethod_addTemplate(CKeltorArray(m_pPool, {lvNew.get()})).get(), m_pPool->GetNull());
  EXPECT_EQ(ErrorOf(Module()->BuiltinMethod_addTemplate(CKeltorArray(m_pPool, {lvNew.get()}))).rfind(
                "Failed to add template ", 0),
            0u);
  EXPECT_EQ(ErrorOf(m_pArt->GetKeltorValue()->BuiltinMethod_removeTemplate(CKeltorArray(m_pPool, {lvNew.get()})))
                .rfind("Failed to remove template ", 0),
            0u);
  EXPECT_EQ(ErrorOf(Module()->BuiltinMethod_addTemplate(CKeltorArray(m_pPool, {Str("x").get()}))),
            "[String 'x'] not the correct type of object.");
}

TEST_F(NameSpaceTemplatesTest, GetAllTemplatesListsThisModuleThenItsImports) {
  KeltorValuePtr lvDirect = Module()->BuiltinQuery_getAllTemplates(CKeltorArray(m_pPool, {m_lvTextStyle}));
  EXPECT_EQ(SetNames(lvDirect.get()), (Texts{"body", "title", "fancy", "loud"}));
  KeltorValuePtr lvDeep = Module()->BuiltinQuery_getAllTemplates(
      CKeltorArray(m_pPool, {m_lvTextStyle, m_pPool->GetTrue()}));
  EXPECT_EQ(SetNames(lvDeep.get()), (Texts{"body", "title", "fancy", "hidden", "loud"}));

  LogCapture capture;
  KeltorValuePtr lvError = Module()->BuiltinQuery_getAllTemplates(
      CKeltorArray(m_pPool, {m_lvTextStyle, m_pPool->GetTrue(), m_pPool->GetNull()}));
  EXPECT_EQ(ErrorOf(lvError), "Invalid number of arguments: 3");
  EXPECT_EQ(Module()->BuiltinQuery_getAllTemplates(CKeltorArray(m_pPool, {m_lvPlain})), nullptr);
}

TEST_F(NameSpaceTemplatesTest, DefinitionListingsCoverThePoolInTypeOrder) {
  KeltorValuePtr lvAll = Module()->BuiltinQuery_getObjectDefs(CKeltorArray(m_pPool, 0));
  auto* lvAllSet = KeltorCast<CKVIndexedSet>(lvAll.get());
  ASSERT_NE(lvAllSet, nullptr);
  int32_t nPrevious = -1;
  std::set<CKVObjectDef*> setListed;
  for (int32_t i = 0; i < lvAllSet->GetIndexUpperBoundImpl(); ++i) {
    auto* lvDef = KeltorCast<CKVObjectDef>(lvAllSet->GetIndexedValueImpl(i).get());
    ASSERT_NE(lvDef, nullptr);
    EXPECT_GT(lvDef->GetTypeID(), nPrevious);
    nPrevious = lvDef->GetTypeID();
    setListed.insert(lvDef);
  }
  // The core module's own definitions are listed too.
  for (const auto& [pNameSpace, lvDef] : m_vecDefs) EXPECT_TRUE(setListed.count(lvDef)) << pNameSpace->GetNameCStr();
  KeltorValuePtr lvSub = Module()->BuiltinQuery_getSubtypes(CKeltorArray(m_pPool, {m_lvTextStyle}));
  auto* lvSubSet = KeltorCast<CKVIndexedSet>(lvSub.get());
  ASSERT_NE(lvSubSet, nullptr);
  ASSERT_EQ(lvSubSet->GetIndexUpperBoundImpl(), 2);
  EXPECT_EQ(lvSubSet->GetIndexedValueImpl(0).get(), m_lvTextStyle);
  EXPECT_EQ(lvSubSet->GetIndexedValueImpl(1).get(), m_lvTitleStyle);
}

}  // namespace
}  // namespace zt::test
