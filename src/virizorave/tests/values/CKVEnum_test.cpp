// Enumeration definitions and values as scripts and documents meet them: a definition is
// read-only, names its values, iterates them and gives values by name; a value prints as its bare
// name in documents and as "Enum.VALUE" in queries, with the import alias outside its module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"
#include "virizorave/values/CKVEnumDef.h"
#include "virizorave/values/CKVEnumValue.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVTuple.h"

using namespace zt::test;

namespace {

std::shared_ptr<CEnum> MakeColor(CKeltorPool* pPool) {
  return std::make_shared<CEnum>(pPool, "Color", std::initializer_list<const char*>{"RED", "GREEN", "BLUE"});
}

// "base" defines Color natively; "user" imports it under the alias "b".
class EnumDefAndValueTest : public NameSpaceTestBase {
 protected:
  void SetUp() override {
    NameSpaceTestBase::SetUp();
    m_items.m_vecEnums.push_back(&MakeColor);
    ASSERT_TRUE(m_itemsList.Get().AddModuleItems(&m_items));
    Describe("base", "keltor-enumbase-2_15.dll");
    Import(Describe("user"), Ref("base"), Str("b"));
    m_objUser = Load("user");
    ASSERT_TRUE(m_objUser.IsValid());
    m_pBase = m_objUser.GetNameSpace()->GetImportNameSpace(0);
    ASSERT_NE(m_pBase, nullptr);
    m_spColor = m_pBase->GetEnum(Str("Color").get());
    ASSERT_TRUE(m_spColor);
    m_lvColor = KeltorPtr<CKVEnumDef>(
        KeltorCast<CKVEnumDef>(keltor::GetPropValue(m_pBase->GetKeltorValue(), Str("Color").get()).get()));
    ASSERT_TRUE(m_lvColor);
  }
  void TearDown() override {
    m_lvColor.reset();
    m_spColor.reset();
    m_objUser.Clear();
  }

  CParseContext ContextOf(CNameSpace* pNameSpace, CKeltorValue* lvRestriction = nullptr) {
    CParseContext objContext(m_pPool);
    objContext.m_objModuleID = CModuleID(pNameSpace);
    objContext.m_lvValueRestriction = lvRestriction;
    return objContext;
  }
  KeltorPtr<CKVEnumValue> Value(int32_t nIndex) { return CKVEnumValue::Create(m_pPool, m_lvColor.get(), nIndex); }
  static std::string TextOf(const KeltorPtr<CKVString>& lvString) { return lvString ? lvString->CStr() : "<null>"; }
  std::string Answer(CKeltorValue* lvResult) {
    if (!lvResult) return "<null>";
    if (lvResult == m_pPool->GetNotImplemented()) return "not-implemented";
    if (lvResult == m_pPool->GetTrue()) return "true";
    if (lvResult == m_pPool->GetFalse()) return "false";
    return CKeltorValue::SafeToDebugString(lvResult).c_str();
  }

  TScopedModuleItemsList m_itemsList;
  TNameSpaceTestItems m_items{"keltor-enumbase-2_15.dll"};
  CModuleID m_objUser;
  CNameSpace* m_pBase = nullptr;
  std::shared_ptr<CEnum> m_spColor;
  KeltorPtr<CKVEnumDef> m_lvColor;
};

TEST_F(EnumDefAndValueTest, ValueStringIsTheBareNameAndQueryStringCarriesTheAliasOutsideItsModule) {
  KeltorPtr<CKVEnumValue> lvGreen = Value(1);
  CNameSpace* pUser = m_objUser.GetNameSpace();
  EXPECT_EQ(TextOf(keltor::ToValueString(lvGreen.get(), ContextOf(m_pBase))), "GREEN");
  EXPECT_EQ(TextOf(keltor::ToValueString(lvGreen.get(), ContextOf(pUser))), "GREEN");
  EXPECT_EQ(TextOf(lvGreen->ToQueryStringImpl(ContextOf(m_pBase))), "Color.GREEN");
  EXPECT_EQ(TextOf(lvGreen->ToQueryStringImpl(ContextOf(pUser))), "b.Color.GREEN");
  EXPECT_EQ(TextOf(keltor::ToValueString(m_lvColor.get(), ContextOf(pUser))), "b.Color");

  // Read back against the restriction: the bare name only.
  KeltorPtr<CKeltorValue> lvRead =
      CKVEnumValue::FromValueStringImpl(ContextOf(pUser, m_lvColor.get()), Str("GREEN").get());
  ASSERT_TRUE(lvRead);
  EXPECT_EQ(Answer(KeltorCast<CKVEnumValue>(lvRead.get())->EqualsImpl(lvGreen.get())), "true");
  LogCapture capture;
  EXPECT_FALSE(CKVEnumValue::FromValueStringImpl(ContextOf(pUser, m_lvColor.get()), Str("Color.GREEN").get()));
  EXPECT_FALSE(CKVEnumValue::FromValueStringImpl(ContextOf(pUser, Str("x").get()), Str("GREEN").get()));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Color.GREEN was not a valid value for enum Color.",
                                                       "Handed in context with non-enum restriction."}));
  // A definition read by qualified name from the importing module is the same enumeration.
  KeltorPtr<CKeltorValue> lvDef = CKVEnumDef::FromValueStringImpl(ContextOf(pUser), Str("b.Color").get());
  ASSERT_TRUE(lvDef);
  EXPECT_EQ(Answer(m_lvColor->EqualsImpl(lvDef.get())), "true");
}

TEST_F(EnumDefAndValueTest, ADefinitionCannotBeChanged) {
  LogCapture capture;
  EXPECT_FALSE(keltor::Clear(m_lvColor.get()));
  EXPECT_FALSE(keltor::SetPropValue(m_lvColor.get(), Str("RED").get(), m_pPool->GetNull()));
  EXPECT_FALSE(keltor::AddPropValue(m_lvColor.get(), Str("PINK").get(), m_pPool->GetNull()));
  EXPECT_FALSE(keltor::RemovePropValue(m_lvColor.get(), Str("RED").get()));
  EXPECT_EQ(capture.Count("Cannot modify an enum."), 4u);
  EXPECT_EQ(keltor::GetSize(m_lvColor.get()), 3);
}

TEST_F(EnumDefAndValueTest, ADefinitionAnswersForItsNames) {
  KeltorPtr<CKeltorValue> lvBlue = keltor::GetPropValue(m_lvColor.get(), Str("BLUE").get());
  ASSERT_TRUE(KeltorCast<CKVEnumValue>(lvBlue.get()));
  EXPECT_EQ(KeltorCast<CKVEnumValue>(lvBlue.get())->GetValue(), 2);
  EXPECT_EQ(Answer(lvBlue->GetInstancePropValue(m_pPool->GetPropName("index").get()).get()), "[int 2]");
  struct Case {
    KeltorPtr<CKeltorValue> lvValue;
    int32_t nCount;
  };
  const std::vector<Case> kCases = {{Str("RED"), 1}, {Str("PINK"), 0}, {CKVInt::Create(m_pPool, 0), 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(Answer(c.lvValue.get()));
    EXPECT_EQ(keltor::GetCount(m_lvColor.get(), c.lvValue.get()), c.nCount);
    EXPECT_EQ(keltor::Contains(m_lvColor.get(), c.lvValue.get()), c.nCount > 0);
  }
  LogCapture capture;
  EXPECT_FALSE(keltor::GetPropValue(m_lvColor.get(), Str("PINK").get()));
  EXPECT_TRUE(capture.Contains("nIndex >= 0 is false in [EnumDef Color]"));
}

TEST_F(EnumDefAndValueTest, ComparisonsStayWithinOneEnumeration) {
  auto spOther = std::make_shared<CEnum>(m_pPool, "Size", std::initializer_list<const char*>{"SMALL", "LARGE"});
  KeltorPtr<CKVEnumDef> lvSize = CKVEnumDef::Create(m_pPool, CModuleID(m_pBase), spOther);
  KeltorPtr<CKVEnumValue> lvSmall = CKVEnumValue::Create(m_pPool, lvSize.get(), 0);
  KeltorPtr<CKVEnumValue> lvRed = Value(0);
  // Another definition value of the same enumeration is the same enumeration.
  KeltorPtr<CKVEnumDef> lvColorAgain = CKVEnumDef::Create(m_pPool, CModuleID(m_pBase), m_spColor);
  KeltorPtr<CKVEnumValue> lvRedAgain = CKVEnumValue::Create(m_pPool, lvColorAgain.get(), 0);
  EXPECT_EQ(Answer(lvRed->EqualsImpl(lvRedAgain.get())), "true");
  EXPECT_EQ(Answer(lvRed->LessThanImpl(Value(1).get())), "true");
  EXPECT_EQ(Answer(lvRed->EqualsImpl(lvSmall.get())), "false");
  EXPECT_EQ(Answer(lvRed->LessThan(lvSmall.get())), "not-implemented");
  EXPECT_EQ(Answer(m_lvColor->EqualsImpl(CKVEnumDef::Create(m_pPool).get())), "false");
  EXPECT_TRUE(keltor::MeetsRestriction(lvRed.get(), lvColorAgain.get()));
  EXPECT_FALSE(keltor::MeetsRestriction(lvRed.get(), lvSize.get()));
  EXPECT_FALSE(keltor::MeetsRestriction(Value(3).get(), m_lvColor.get()));
}

TEST_F(EnumDefAndValueTest, ConversionFromIntsAndNamesAgainstTheDefinition) {
  KeltorPtr<CKeltorValue> lvFromInt = CKVEnumValue::ConvertFromImpl(CKVInt::Create(m_pPool, 2).get(), m_lvColor.get());
  ASSERT_TRUE(KeltorCast<CKVEnumValue>(lvFromInt.get()));
  EXPECT_EQ(KeltorCast<CKVEnumValue>(lvFromInt.get())->GetValue(), 2);
  KeltorPtr<CKeltorValue> lvFromName = CKVEnumValue::ConvertFromImpl(Str("GREEN").get(), m_lvColor.get());
  ASSERT_TRUE(KeltorCast<CKVEnumValue>(lvFromName.get()));
  EXPECT_EQ(KeltorCast<CKVEnumValue>(lvFromName.get())->GetValue(), 1);
  // Failures leave the generic conversion to report: not-implemented, never null.
  LogCapture capture;
  EXPECT_EQ(Answer(CKVEnumValue::ConvertFromImpl(CKVInt::Create(m_pPool, 3).get(), m_lvColor.get()).get()),
            "not-implemented");
  EXPECT_EQ(Answer(CKVEnumValue::ConvertFromImpl(Str("PINK").get(), m_lvColor.get()).get()), "not-implemented");
  EXPECT_FALSE(Value(7)->ConvertTo(m_pPool->GetRegisteredType<CKVString>(), nullptr));
}

TEST_F(EnumDefAndValueTest, IteratorsWalkSlotOrderAndTheItemsPairIsReusedOnlyWhenReleased) {
  std::vector<std::string> vecNames;
  KeltorPtr<CKeltorValue> itNames = keltor::GetIterator(m_lvColor.get());
  for (auto lv = keltor::GetNext(itNames.get()); lv && !lv->IsEndOfIter(); lv = keltor::GetNext(itNames.get()))
    vecNames.push_back(KeltorCast<CKVString>(lv.get())->CStr());
  EXPECT_EQ(vecNames, (std::vector<std::string>{"RED", "GREEN", "BLUE"}));
  // An ended walk stays ended.
  EXPECT_TRUE(keltor::GetNext(itNames.get())->IsEndOfIter());

  KeltorPtr<CKeltorValue> itDropping = keltor::IterPropItems(m_lvColor.get());
  const CKeltorValue* lvFirst = keltor::GetNext(itDropping.get()).get();
  const CKeltorValue* lvSecond = keltor::GetNext(itDropping.get()).get();
  EXPECT_EQ(lvFirst, lvSecond);

  KeltorPtr<CKeltorValue> itKeeping = keltor::IterPropItems(m_lvColor.get());
  KeltorPtr<CKeltorValue> lvKept = keltor::GetNext(itKeeping.get());
  KeltorPtr<CKeltorValue> lvNext = keltor::GetNext(itKeeping.get());
  ASSERT_TRUE(lvKept && lvNext);
  EXPECT_NE(lvKept.get(), lvNext.get());
  // The kept pair still says what it said.
  auto* lvKeptPair = KeltorCast<CKVTuple>(lvKept.get());
  ASSERT_NE(lvKeptPair, nullptr);
  EXPECT_STREQ(KeltorCast<CKVString>(lvKeptPair->GetIndexedValueImpl(0).get())->CStr(), "RED");

  // An enumeration with an unnamed slot yields null for it and goes on; an empty one ends at once.
  auto spGappy = std::make_shared<CEnum>(Str("Gappy"), 2);
  ASSERT_TRUE(spGappy->SetValue(1, Str("B")));
  KeltorPtr<CKVEnumDef> lvGappy = CKVEnumDef::Create(m_pPool, CModuleID(), spGappy);
  KeltorPtr<CKeltorValue> itGappy = keltor::IterPropNames(lvGappy.get());
  LogCapture capture;
  EXPECT_FALSE(keltor::GetNext(itGappy.get()));
  EXPECT_STREQ(KeltorCast<CKVString>(keltor::GetNext(itGappy.get()).get())->CStr(), "B");
  EXPECT_TRUE(keltor::GetNext(itGappy.get())->IsEndOfIter());
  EXPECT_TRUE(capture.Contains("lvName is NULL in [IterEnumDefPropNames for [EnumDef Gappy]]"));
  EXPECT_TRUE(keltor::GetNext(keltor::GetIterator(CKVEnumDef::Create(m_pPool).get()).get())->IsEndOfIter());
}

TEST_F(EnumDefAndValueTest, UnloadingTakesTheEnumerationAway) {
  const int32_t nEnumID = m_pBase->GetEnumID(Str("Color").get());
  ASSERT_GE(nEnumID, 0);
  EXPECT_EQ(m_objUser.GetNameSpace()->GetEnumID(Str("b.Color").get()), nEnumID);
  LogCapture capture;
  EXPECT_FALSE(m_objUser.GetNameSpace()->GetEnum(Str("Nope").get()));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Found invalid enum ID -1 for 'Nope'"});
  CObjectManager* pOM = m_pPool->GetObjectManager();
  m_lvColor.reset();
  m_objUser.Clear();
  EXPECT_FALSE(pOM->IsValidEnumID(nEnumID));
  std::vector<CNameSpace*> vecLoaded;
  m_pPool->GetModuleManager()->GetLoadedModules(vecLoaded);
  std::erase(vecLoaded, pOM->GetCoreModuleID().GetNameSpace());
  EXPECT_TRUE(vecLoaded.empty());
}

}  // namespace
