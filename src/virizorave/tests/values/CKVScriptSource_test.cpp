// Script sources: pieces of text join into runs that enter the list only before a blueprint or at
// the end, the source answers as its list does, and failures leave it as it was.
#include <string>
#include <vector>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/values/CKVScriptSource.h"

namespace zt::test {
namespace {

class ScriptSourceTest : public RecordsTest {
 protected:
  KeltorPtr<CBlueprintObject> Blueprint(const char* szName) const {
    return CBlueprintObject::Create(
        m_pPool, Run("doc.xml").get(), Run("Unit").get(), CBlueprintObject::NAME_MODULE_OBJECT, Run(szName).get(),
        nullptr, CBlueprintObject::CONSTRUCT_NONE, nullptr, 1, 1, CBlueprintObject::OVERRIDE_DEFAULT);
  }
  KeltorPtr<CKVString> Run(const char* sz) const { return m_pPool->GetString(sz); }

  // The items as iterating the source gives them: "'text'" for a run, "[name]" for a blueprint.
  std::vector<std::string> ItemsOf(CKVScriptSource* lvSource) const {
    std::vector<std::string> vecItems;
    KeltorPtr<CKeltorValue> itSource = keltor::GetIterator(lvSource);
    if (!itSource) return {"<no iterator>"};
    for (KeltorPtr<CKeltorValue> lvItem = keltor::GetNext(itSource.get()); lvItem && !lvItem->IsEndOfIter();
         lvItem = keltor::GetNext(itSource.get())) {
      if (const CKVString* lvString = KeltorCast<CKVString>(lvItem.get()))
        vecItems.push_back("'" + std::string(lvString->GetChars()) + "'");
      else if (const CBlueprintObject* lvBlueprint = KeltorCast<CBlueprintObject>(lvItem.get()))
        vecItems.push_back("[" + std::string(lvBlueprint->GetName()->GetChars()) + "]");
      else
        vecItems.push_back(Describe(lvItem.get()));
    }
    return vecItems;
  }
};

using Items = std::vector<std::string>;

TEST_F(ScriptSourceTest, TextJoinsIntoRunsBetweenBlueprintsInDocumentOrder) {
  KeltorPtr<CKVScriptSource> lvSource = CKVScriptSource::Create(m_pPool);
  ASSERT_TRUE(lvSource);
  KeltorPtr<CBlueprintObject> lvB = Blueprint("B");
  ASSERT_TRUE(lvSource->AddString(Run("a").get()));
  ASSERT_TRUE(lvSource->AddString(Run("b").get()));
  // Nothing reaches the list while the run is still open.
  EXPECT_EQ(keltor::GetSize(lvSource.get()), 0);
  ASSERT_TRUE(lvSource->AddBlueprint(lvB.get()));
  ASSERT_TRUE(lvSource->AddString(Run("c").get()));
  EXPECT_EQ(ItemsOf(lvSource.get()), (Items{"'ab'", "[B]"}));
  ASSERT_TRUE(lvSource->Finalize());
  EXPECT_EQ(ItemsOf(lvSource.get()), (Items{"'ab'", "[B]", "'c'"}));
  // The container view is the list's.
  EXPECT_EQ(keltor::GetSize(lvSource.get()), 3);
  EXPECT_TRUE(keltor::Contains(lvSource.get(), lvB.get()));
  EXPECT_EQ(keltor::GetCount(lvSource.get(), Run("ab").get()), 1);
  EXPECT_TRUE(keltor::ContainsValueOfType(lvSource.get(), Type<CBlueprintObject>()));
  EXPECT_FALSE(keltor::ContainsValueOfType(lvSource.get(), Type<CKVInt>()));
}

TEST_F(ScriptSourceTest, FinalizeAddsOnlyAPendingRun) {
  struct Case {
    const char* szName;
    std::vector<const char*> vecInput;  // "#name" is a blueprint, "!" a Finalize, anything else text
    Items vecExpected;
  };
  const std::vector<Case> kCases = {
      {"no input", {"!"}, {}},
      {"finalized twice", {"x", "!", "!"}, {"'x'"}},
      {"two blueprints in a row", {"#P", "#Q", "!"}, {"[P]", "[Q]"}},
      {"text after finalize starts a new run", {"x", "!", "y", "z", "!"}, {"'x'", "'yz'"}},
      {"blueprint last", {"x", "#P", "!"}, {"'x'", "[P]"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.szName);
    KeltorPtr<CKVScriptSource> lvSource = CKVScriptSource::Create(m_pPool);
    ASSERT_TRUE(lvSource);
    for (const char* szInput : c.vecInput) {
      const std::string strInput = szInput;
      if (strInput == "!")
        EXPECT_TRUE(lvSource->Finalize());
      else if (strInput[0] == '#')
        EXPECT_TRUE(lvSource->AddBlueprint(Blueprint(strInput.c_str() + 1).get()));
      else
        EXPECT_TRUE(lvSource->AddString(Run(szInput).get()));
    }
    EXPECT_EQ(ItemsOf(lvSource.get()), c.vecExpected);
    EXPECT_EQ(keltor::GetSize(lvSource.get()), static_cast<int32_t>(c.vecExpected.size()));
  }
}

TEST_F(ScriptSourceTest, NullInputIsRefusedAndTheSourceKeepsWhatItHad) {
  KeltorPtr<CKVScriptSource> lvSource = CKVScriptSource::Create(m_pPool);
  ASSERT_TRUE(lvSource);
  ASSERT_TRUE(lvSource->AddString(Run("a").get()));
  LogCapture capture;
  EXPECT_FALSE(lvSource->AddString(nullptr));
  EXPECT_FALSE(lvSource->AddBlueprint(nullptr));
  const std::string strSource = Describe(lvSource.get());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL lvString to " + strSource,
                                                       "Handed in NULL lvObjectBlueprint to " + strSource}));
  EXPECT_EQ(capture.Records().at(0).strSource, "Keltor Verification");
  ASSERT_TRUE(lvSource->AddString(Run("b").get()));
  ASSERT_TRUE(lvSource->Finalize());
  EXPECT_EQ(ItemsOf(lvSource.get()), (Items{"'ab'"}));
}

TEST_F(ScriptSourceTest, ClearEmptiesTheListButNotThePendingRun) {
  KeltorPtr<CKVScriptSource> lvSource = CKVScriptSource::Create(m_pPool);
  ASSERT_TRUE(lvSource);
  ASSERT_TRUE(lvSource->AddBlueprint(Blueprint("P").get()));
  ASSERT_TRUE(lvSource->AddString(Run("tail").get()));
  EXPECT_TRUE(keltor::Clear(lvSource.get()));
  EXPECT_EQ(keltor::GetSize(lvSource.get()), 0);
  ASSERT_TRUE(lvSource->Finalize());
  EXPECT_EQ(ItemsOf(lvSource.get()), (Items{"'tail'"}));
}

TEST_F(ScriptSourceTest, CreateWithoutAPoolIsRefused) {
  LogCapture capture;
  EXPECT_FALSE(CKVScriptSource::Create(nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL lpObjPool"));
}

}  // namespace
}  // namespace zt::test
