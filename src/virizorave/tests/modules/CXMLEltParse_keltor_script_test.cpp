// Top-level `script` elements: the finished script goes to the loading name space, which parses it
// by its type and enters the names it declares in the module value; a script the name space
// cannot take fails the element and names where it started.
#include "virizorave/modules/CXMLEltParse_keltor_script.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/tests/modules/ScriptDocumentTestSupport.h"
#include "virizorave/values/CKVScriptSource.h"

namespace zt::test {
namespace {

// What the last parse of a TDocScript saw.
struct TDocScriptSeen {
  std::vector<std::string> vecPieces;  // texts as written, blueprints as "<type>"
  std::string strResourceName;
  int32_t nLine = -1;
  int32_t nColumn = -1;
};
TDocScriptSeen g_docScriptSeen;

// A script language for the test: every word of its text declares a module property of that
// name; a text holding the word "refuse" does not parse.
class TDocScript : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TDocScript> s_typeData("testDocScript", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorScriptImpl<TDocScript>>();
    return lvType;
  }
  static KeltorPtr<CKVString> GetScriptTypeImpl(CKeltorPool* pPool) { return pPool->GetString("text/x-doc-test"); }
  static KeltorValuePtr ParseScriptImpl(const CParseContext& rContext, CKeltorValue* lvSource) {
    auto* lvScriptSource = KeltorCast<CKVScriptSource>(lvSource);
    if (!lvScriptSource) return nullptr;
    CKeltorPool* pPool = rContext.m_pPool;
    g_docScriptSeen = {{}, CKVString::CStr(rContext.m_lvResourceName.get()), rContext.m_nLine, rContext.m_nColumn};
    KeltorPtr<TDocScript> lvScript = pPool->CreateValue<TDocScript>();
    lvScript->m_lvNames = CKVIndexedList::Create(pPool);
    CKVIndexedList* lvList = lvScriptSource->GetSourceList();
    for (int32_t i = 0; i < lvList->GetSizeImpl(); ++i) {
      KeltorValuePtr lvItem = lvList->GetIndexedValueImpl(i);
      if (auto* lvObj = KeltorCast<CBlueprintObject>(lvItem.get())) {
        g_docScriptSeen.vecPieces.push_back(std::string("<") + CKVString::CStr(lvObj->GetTypeName()) + ">");
        continue;
      }
      const std::string strText = CKVString::CStr(KeltorCast<CKVString>(lvItem.get()));
      g_docScriptSeen.vecPieces.push_back(strText);
      std::string strWord;
      for (const char c : strText + " ") {
        if (!std::isspace(static_cast<unsigned char>(c))) {
          strWord += c;
          continue;
        }
        if (strWord == "refuse") return nullptr;
        if (!strWord.empty()) lvScript->m_lvNames->AppendListItemImpl(pPool->GetString(strWord.c_str()).get());
        strWord.clear();
      }
    }
    return lvScript;
  }
  const CParseContext& GetScriptParseContextImpl() { return KeltorDefaultParseContext(); }
  KeltorValuePtr GetScriptSourceListImpl() { return nullptr; }
  KeltorValuePtr IterScriptPropNamesImpl() { return keltor::GetIterator(m_lvNames.get()); }
  KeltorValuePtr IterScriptPropertiesImpl() { return nullptr; }
  void DestroyValue() override { m_lvNames = nullptr; }

  KeltorPtr<CKVIndexedList> m_lvNames;
};

class ModuleScriptElementTest : public ScriptDocumentTestBase {
 protected:
  void SetUp() override {
    ScriptDocumentTestBase::SetUp();
    ASSERT_TRUE(m_pPool->RegisterType(TDocScript::GetStaticTypeData(), nullptr));
  }
  void TearDown() override {
    m_objModuleID = CModuleID();
    EXPECT_TRUE(m_pPool->UnregisterType(TDocScript::GetStaticTypeData(), nullptr));
    ScriptDocumentTestBase::TearDown();
  }
  bool ModuleHas(const char* szName) {
    return keltor::GetPropValue(m_pNameSpace->GetKeltorValue(), Str(szName).get()).get() == m_pPool->GetNull();
  }
};

using Pieces_t = std::vector<std::string>;

TEST_F(ModuleScriptElementTest, AScriptReachesTheNameSpaceWithItsPiecesAndPosition) {
  ASSERT_TRUE(
      ReadDocument("<keltor>\n  <script type=\"text/x-doc-test\">alpha <object type=\"Lid\"/>beta</script>\n"
                   "</keltor>",
                   4));
  EXPECT_EQ(g_docScriptSeen.vecPieces, (Pieces_t{"alpha ", "<Lid>", "beta"}));
  EXPECT_EQ(g_docScriptSeen.strResourceName, "doc.xml");
  EXPECT_EQ(g_docScriptSeen.nLine, 2);
  EXPECT_EQ(g_docScriptSeen.nColumn, 2);
  EXPECT_EQ(m_pNameSpace->GetNumScripts(), 1);
  EXPECT_TRUE(ModuleHas("alpha"));
  EXPECT_TRUE(ModuleHas("beta"));
  EXPECT_FALSE(ModuleHas("gamma"));
}

TEST_F(ModuleScriptElementTest, AScriptTheNameSpaceCannotTakeFailsTheElement) {
  struct Case {
    const char* szScript;
    std::vector<std::string> vecMessages;
  };
  const Case arrCases[] = {
      {R"(<script type="text/x-doc-test">refuse</script>)",
       {"Failed to parse script of type 'text/x-doc-test' at doc.xml(1:8)",
        "Call m_pNameSpace->ProcessScript(spScriptBlueprint) failed",
        "Failed to add script blueprint of type text/x-doc-test"}},
      {R"(<script type="text/none">alpha</script>)", {"Failed to parse script of type 'text/none' at doc.xml(1:8)"}},
      {R"(<script>alpha</script>)", {"<script> missing required attribute 'type'."}},
      {R"(<script type="text/x-doc-test" lang="x">alpha</script>)", {"Unknown attribute lang for element <script>"}},
      {R"(<script type="text/x-doc-test"><foo/></script>)", {"<foo> is not a valid child of <script>"}},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szScript);
    LogCapture capture;
    EXPECT_FALSE(ReadDocument(std::string("<keltor>") + c.szScript + "</keltor>"));
    for (const std::string& strMessage : c.vecMessages) EXPECT_TRUE(capture.Contains(strMessage)) << strMessage;
    EXPECT_EQ(m_pNameSpace->GetNumScripts(), 0);
    EXPECT_FALSE(ModuleHas("alpha"));
  }
}

}  // namespace
}  // namespace zt::test
