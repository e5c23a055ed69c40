// The entry points of the interface kinds, asked of a value whose type implements no kind and of no
// value at all: each must name its own kind and give its own failure answer. The kinds' IDs follow
// the documented registration order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/KeltorValueInterfaces.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

struct TArgs {
  CKeltorStream& rStream;
  const CParseContext& rContext;
  const CKeltorArray& rArray;
};

struct EntryPointCase {
  const char* szKind;  // the kind named in the log line; null for the entry points that stay quiet
  bool (*pfGivesFailure)(CKeltorValue* lvValue, const TArgs& rArgs);
};

// Arguments other than the receiving value are never looked at when the kind is missing.
const EntryPointCase s_arrCases[] = {
    {"Script",
     [](CKeltorValue* lv, const TArgs&) { return &keltor::GetScriptParseContext(lv) == &KeltorDefaultParseContext(); }},
    {"Script", [](CKeltorValue* lv, const TArgs&) { return keltor::GetScriptSourceList(lv) == nullptr; }},
    {"Script", [](CKeltorValue* lv, const TArgs&) { return keltor::IterScriptPropNames(lv) == nullptr; }},
    {"Script", [](CKeltorValue* lv, const TArgs&) { return keltor::IterScriptProperties(lv) == nullptr; }},
    {"Random", [](CKeltorValue* lv, const TArgs&) { return keltor::GetRandomFloat(lv) == 0.0f; }},
    {"Random", [](CKeltorValue* lv, const TArgs&) { return keltor::GetRandomFloatInRange(lv, 2.0f, 3.0f) == 0.0f; }},
    {"Random", [](CKeltorValue* lv, const TArgs&) { return keltor::GetRandomIntInRange(lv, 2, 3) == 0; }},
    {"Random", [](CKeltorValue* lv, const TArgs&) { return keltor::GetRandomInt64InRange(lv, 2, 3) == 0; }},
    {"ValueString", [](CKeltorValue* lv, const TArgs& r) { return keltor::ToValueString(lv, r.rContext) == nullptr; }},
    {"Restrictable", [](CKeltorValue* lv, const TArgs&) { return !keltor::MeetsRestriction(lv, lv); }},
    {"Iterator", [](CKeltorValue* lv, const TArgs&) { return keltor::GetNext(lv) == nullptr; }},
    {"Iterable", [](CKeltorValue* lv, const TArgs&) { return keltor::GetIterator(lv) == nullptr; }},
    {"Container", [](CKeltorValue* lv, const TArgs&) { return keltor::GetSize(lv) == 0; }},
    {"Container", [](CKeltorValue* lv, const TArgs&) { return keltor::GetCount(lv, lv) == 0; }},
    {"Container", [](CKeltorValue* lv, const TArgs&) { return !keltor::Contains(lv, lv); }},
    {"Container", [](CKeltorValue* lv, const TArgs&) { return !keltor::ContainsValueOfType(lv, nullptr); }},
    {"Container", [](CKeltorValue* lv, const TArgs&) { return !keltor::Clear(lv); }},
    {"List", [](CKeltorValue* lv, const TArgs&) { return keltor::GetFirstListItem(lv) == nullptr; }},
    {"List", [](CKeltorValue* lv, const TArgs&) { return keltor::GetLastListItem(lv) == nullptr; }},
    {"List", [](CKeltorValue* lv, const TArgs&) { return !keltor::AppendListItem(lv, lv); }},
    {"List", [](CKeltorValue* lv, const TArgs&) { return !keltor::RemoveListItem(lv, lv); }},
    {"LinkedList", [](CKeltorValue* lv, const TArgs&) { return keltor::GetLinkedListItem(lv, lv) == nullptr; }},
    {"LinkedList", [](CKeltorValue* lv, const TArgs&) { return keltor::GetFirstLinkedListItem(lv) == nullptr; }},
    {"LinkedList", [](CKeltorValue* lv, const TArgs&) { return keltor::GetLastLinkedListItem(lv) == nullptr; }},
    {"LinkedList",
     [](CKeltorValue* lv, const TArgs&) { return keltor::InsertBeforeLinkedListItem(lv, lv, lv) == nullptr; }},
    {"LinkedList",
     [](CKeltorValue* lv, const TArgs&) { return keltor::InsertAfterLinkedListItem(lv, lv, lv) == nullptr; }},
    {"LinkedList", [](CKeltorValue* lv, const TArgs&) { return !keltor::EraseLinkedListItem(lv, lv); }},
    {"LinkedList", [](CKeltorValue* lv, const TArgs&) { return !keltor::SetLinkedListItemValue(lv, lv, lv); }},
    {"IndexedContainer", [](CKeltorValue* lv, const TArgs&) { return keltor::GetIndexUpperBound(lv) == 0; }},
    {"IndexedContainer", [](CKeltorValue* lv, const TArgs&) { return !keltor::IsValidIndex(lv, 0); }},
    {"IndexedContainer", [](CKeltorValue* lv, const TArgs&) { return keltor::GetIndexedValue(lv, 0) == nullptr; }},
    {"IndexedContainer", [](CKeltorValue* lv, const TArgs&) { return !keltor::SetIndexedValue(lv, 0, lv); }},
    {"IndexedContainer", [](CKeltorValue* lv, const TArgs&) { return keltor::GetIndex(lv, lv, 0, 5) == -1; }},
    {"IndexedSet", [](CKeltorValue* lv, const TArgs&) { return keltor::AddIndexedValue(lv, lv) == -1; }},
    {"IndexedSet", [](CKeltorValue* lv, const TArgs&) { return !keltor::RemoveIndexedValue(lv, 0); }},
    {"IndexedSet", [](CKeltorValue* lv, const TArgs&) { return keltor::ReserveIndex(lv) == -1; }},
    {"IndexedSet", [](CKeltorValue* lv, const TArgs&) { return !keltor::ReturnReservedIndex(lv, 0); }},
    {"IndexedSet", [](CKeltorValue* lv, const TArgs&) { return !keltor::FillReservedIndex(lv, 0, lv); }},
    {"IndexedSet", [](CKeltorValue* lv, const TArgs&) { return !keltor::UnfillReservedIndex(lv, 0); }},
    {"IndexedList", [](CKeltorValue* lv, const TArgs&) { return !keltor::InsertIndexedListItem(lv, 0, lv); }},
    {"IndexedList", [](CKeltorValue* lv, const TArgs&) { return !keltor::EraseIndexedListItem(lv, 0); }},
    {"Map", [](CKeltorValue* lv, const TArgs&) { return !keltor::HasKeyedItem(lv, lv); }},
    {"Map", [](CKeltorValue* lv, const TArgs&) { return keltor::GetKeyedItem(lv, lv) == nullptr; }},
    {"Map", [](CKeltorValue* lv, const TArgs&) { return !keltor::SetKeyedItem(lv, lv, lv); }},
    {"Map", [](CKeltorValue* lv, const TArgs&) { return !keltor::RemoveKeyedItem(lv, lv); }},
    {"Map", [](CKeltorValue* lv, const TArgs&) { return keltor::IterKeys(lv) == nullptr; }},
    {"Map", [](CKeltorValue* lv, const TArgs&) { return keltor::IterKeyedValues(lv) == nullptr; }},
    {"Map", [](CKeltorValue* lv, const TArgs&) { return keltor::IterKeyedItems(lv) == nullptr; }},
    {nullptr, [](CKeltorValue* lv, const TArgs&) { return !keltor::MayPropDispatch(lv, nullptr); }},
    {nullptr,
     [](CKeltorValue* lv, const TArgs&) { return keltor::GetPropDispatcher(lv, nullptr, nullptr) == nullptr; }},
    {"PropList", [](CKeltorValue* lv, const TArgs&) { return !keltor::HasPropValue(lv, nullptr); }},
    {"PropList", [](CKeltorValue* lv, const TArgs&) { return keltor::GetPropValue(lv, nullptr) == nullptr; }},
    {"PropList", [](CKeltorValue* lv, const TArgs&) { return !keltor::SetPropValue(lv, nullptr, lv); }},
    {"PropList", [](CKeltorValue* lv, const TArgs&) { return !keltor::AddPropValue(lv, nullptr, lv); }},
    {"PropList", [](CKeltorValue* lv, const TArgs&) { return !keltor::RemovePropValue(lv, nullptr); }},
    {"PropList", [](CKeltorValue* lv, const TArgs&) { return keltor::IterPropNames(lv) == nullptr; }},
    {"PropList", [](CKeltorValue* lv, const TArgs&) { return keltor::IterPropValues(lv) == nullptr; }},
    {"PropList", [](CKeltorValue* lv, const TArgs&) { return keltor::IterPropItems(lv) == nullptr; }},
    {"MessageTarget", [](CKeltorValue* lv, const TArgs&) { return !keltor::HandleMessage(lv, nullptr, nullptr); }},
    {"Method", [](CKeltorValue* lv, const TArgs& r) { return keltor::Call(lv, lv, nullptr, r.rArray) == nullptr; }},
    {"Method", [](CKeltorValue* lv, const TArgs&) { return !keltor::CanCallToOptimizeQuery(lv); }},
    {"Method", [](CKeltorValue* lv, const TArgs&) { return !keltor::IsCallableOnReplicant(lv); }},
    {"Query",
     [](CKeltorValue* lv, const TArgs& r) { return keltor::CreateQueryInstance(lv, lv, 0, r.rArray) == nullptr; }},
    {"Query", [](CKeltorValue* lv, const TArgs&) { return !keltor::OptimizeQuery(lv, nullptr, nullptr, nullptr); }},
    {"Query", [](CKeltorValue* lv, const TArgs&) { return keltor::AnalyzeQueryResult(lv, lv, lv, lv) == nullptr; }},
    {"QueryArgs", [](CKeltorValue* lv, const TArgs&) { return keltor::GetNumQueryArgs(lv) == -1; }},
    {"QueryArgs", [](CKeltorValue* lv, const TArgs&) { return !keltor::StartUpdatingQueryArg(lv, 0, lv); }},
    {"QueryArgs", [](CKeltorValue* lv, const TArgs&) { return !keltor::StopUpdatingQueryArg(lv, 0, lv); }},
    {"QueryTarget", [](CKeltorValue* lv, const TArgs&) { return keltor::GetQueryTargetValue(lv, 0) == nullptr; }},
    {"QueryTarget", [](CKeltorValue* lv, const TArgs&) { return !keltor::SetQueryTargetValue(lv, 0, lv); }},
    {"QueryTarget", [](CKeltorValue* lv, const TArgs&) { return !keltor::ClearQueryTargetValue(lv, 0); }},
    {"KOTIndex", [](CKeltorValue* lv, const TArgs&) { return !keltor::AddObjectToKOTIndex(lv, 0, lv); }},
    {"KOTIndex", [](CKeltorValue* lv, const TArgs&) { return !keltor::RemoveObjectFromKOTIndex(lv, 0, lv); }},
    {"Streaming", [](CKeltorValue* lv, const TArgs& r) { return !keltor::ApplyStream(lv, r.rStream); }},
    {"AsymmetricStreaming", [](CKeltorValue* lv, const TArgs& r) { return !keltor::WriteToStream(lv, r.rStream); }},
};

class KeltorInterfaceEntryPointsTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    m_lvPlain = m_pPool->CreateValue<TPlain>();
    m_upStream = std::make_unique<CKeltorStream_Write>(m_pPool);
  }
  void TearDown() override {
    EXPECT_TRUE(m_upStream->GetBytes().empty());
    m_upStream.reset();
    m_lvPlain = nullptr;
    PoolTest::TearDown();
  }
  TArgs Args() { return TArgs{*m_upStream, m_objContext, m_objArray}; }

  KeltorPtr<CKeltorValue> m_lvPlain;
  std::unique_ptr<CKeltorStream_Write> m_upStream;
  CParseContext m_objContext;
  CKeltorArray m_objArray;
};

TEST_F(KeltorInterfaceEntryPointsTest, AMissingKindIsNamedAndGivesTheFailureAnswer) {
  for (std::size_t i = 0; i < std::size(s_arrCases); ++i) {
    const EntryPointCase& rCase = s_arrCases[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << (rCase.szKind ? rCase.szKind : "quiet") << ")");
    LogCapture capture;
    EXPECT_TRUE(rCase.pfGivesFailure(m_lvPlain.get(), Args()));
    const std::vector<LogRecord> vecRecords = capture.Records();
    if (!rCase.szKind) {
      EXPECT_TRUE(vecRecords.empty());
      continue;
    }
    ASSERT_EQ(vecRecords.size(), 1u);
    EXPECT_EQ(
        vecRecords[0].strText.rfind(std::string(rCase.szKind) + " interface is not implemented by [testPlain @ 0x", 0),
        0u)
        << vecRecords[0].strText;
    EXPECT_EQ(vecRecords[0].strSource, "Virizorave");
    EXPECT_EQ(vecRecords[0].nLevel, ZT_LOG_ERROR);
    EXPECT_EQ(vecRecords[0].strFunction, "CKeltorValue::LogInterfaceNotImplemented");
  }
}

// Calling an operation on no value at all is a caller's fault; it is logged, never followed.
TEST_F(KeltorInterfaceEntryPointsTest, NoReceivingValueIsLoggedAndGivesTheFailureAnswer) {
  for (std::size_t i = 0; i < std::size(s_arrCases); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    LogCapture capture;
    EXPECT_TRUE(s_arrCases[i].pfGivesFailure(nullptr, Args()));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Called on value (null) of invalid type."});
  }
}

TEST_F(KeltorInterfaceEntryPointsTest, TemplatesRefuseAMissingReceivingValueWithTheirFailureAnswer) {
  LogCapture capture;
  CKeltorIndexedSetImpl<CKVIndexedSet> objIndexedSet;
  EXPECT_EQ(objIndexedSet.AddIndexedValue(nullptr, m_lvPlain.get()), -1);
  EXPECT_EQ(objIndexedSet.ReserveIndex(nullptr), -1);
  EXPECT_FALSE(objIndexedSet.RemoveIndexedValue(nullptr, 0));
  CKeltorArithmeticImpl<TInt> objArithmetic;
  EXPECT_EQ(objArithmetic.Plus(nullptr, m_lvPlain.get()), nullptr);
  EXPECT_EQ(capture.Count("Called on value (null) of invalid type."), 4u);
  EXPECT_EQ(capture.Texts().size(), 4u);
}

TEST(KeltorValueInterfaceKindsTest, KindsAreNumberedInTheDocumentedOrder) {
  EnsureInterfaceKinds();
  const char* const arrNames[] = {
      "Script",     "Comparable",  "Arithmetic",  "Random",      "ValueString",   "Restrictable",
      "Iterator",   "Iterable",    "Container",   "List",        "LinkedList",    "IndexedContainer",
      "IndexedSet", "IndexedList", "Map",         "PropList",    "MessageTarget", "Method",
      "Query",      "QueryArgs",   "QueryTarget", "KOTIndex",    "Streaming",     "AsymmetricStreaming",
      "Conversion", "Hashable",    "GOString",    "QueryString", "Default"};
  for (int32_t nID = 0; nID < static_cast<int32_t>(std::size(arrNames)); ++nID) {
    SCOPED_TRACE(arrNames[nID]);
    const CKeltorInterface::CRegData* pRegData = CKeltorInterface::CRegistrar::FindByName(arrNames[nID]);
    ASSERT_NE(pRegData, nullptr);
    EXPECT_EQ(pRegData->m_nID, nID);
  }
  // Each kind's class answers its own record.
  EXPECT_EQ(&CKeltorIndexedSetInterface::GetStaticRegData(), CKeltorInterface::CRegistrar::FindByName("IndexedSet"));
  EXPECT_EQ(&CKeltorAsymmetricStreamingInterface::GetStaticRegData(),
            CKeltorInterface::CRegistrar::FindByName("AsymmetricStreaming"));
}

}  // namespace
}  // namespace zt::test
