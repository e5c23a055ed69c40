// What a script reaches of the containers and the integers, called the way a script calls them:
// the member is read on the value by name and the bound method or query that comes back is called,
// or the type value itself is called as a constructor.
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "virizorave/core/KeltorValueInterfaces.h"
#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/callables/CKVBoundQuery.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVLinkedList.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"

namespace zt::test {
namespace {

using ValueList = std::vector<KeltorValuePtr>;

class ContainerScriptSurfaceTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }

  KeltorValuePtr I(int32_t n) const { return CKVInt::Create(m_pPool, n); }
  KeltorValuePtr I64(int64_t n) const { return CKVInt64::Create(m_pPool, n); }
  KeltorValuePtr S(const char* sz) const { return m_pPool->GetString(sz); }
  KeltorValuePtr Bool(bool b) const { return KeltorValuePtr(m_pPool->GetBool(b)); }
  template <typename T>
  KeltorValuePtr TypeOf() const {
    return KeltorValuePtr(m_pPool->GetRegisteredType<T>());
  }

  KeltorValuePtr Set(const ValueList& vecValues) const {
    KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
    for (const KeltorValuePtr& lv : vecValues) lvSet->AddIndexedValueImpl(lv.get());
    return lvSet;
  }
  // A set whose index 0 was freed again, so its values start at index 1.
  KeltorValuePtr SetWithHole(const ValueList& vecValues) const {
    KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
    lvSet->AddIndexedValueImpl(S("gone").get());
    for (const KeltorValuePtr& lv : vecValues) lvSet->AddIndexedValueImpl(lv.get());
    lvSet->RemoveIndexedValueImpl(0);
    return lvSet;
  }
  KeltorValuePtr List(const ValueList& vecValues) const {
    KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pPool);
    for (const KeltorValuePtr& lv : vecValues) lvList->AppendListItemImpl(lv.get());
    return lvList;
  }

  // A value as the table states it: numbers and strings plainly, containers with their contents
  // (a set as index:value), an error as its message without addresses.
  static std::string Show(CKeltorValue* lvValue) {
    if (!lvValue) return "<null>";
    if (const CKVError* lvError = KeltorCast<CKVError>(lvValue)) {
      static const std::regex s_rxAddress("0x[0-9A-Fa-f]+");
      return "error: " + std::regex_replace(std::string(lvError->GetMessage()->GetChars()), s_rxAddress, "<addr>");
    }
    if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvValue)) return std::to_string(lvInt->GetValue());
    if (const CKVInt64* lvInt64 = KeltorCast<CKVInt64>(lvValue)) return std::to_string(lvInt64->GetValue()) + "i64";
    if (const CKVString* lvString = KeltorCast<CKVString>(lvValue)) return std::string("'") + lvString->GetChars() + "'";
    if (const CKVBool* lvBool = KeltorCast<CKVBool>(lvValue)) return lvBool->GetValue() ? "true" : "false";
    if (lvValue->IsNull()) return "null";
    if (lvValue->IsNotImplemented()) return "notImplemented";
    std::string strItems;
    auto append = [&strItems](const std::string& str) { strItems += (strItems.empty() ? "" : ", ") + str; };
    if (KeltorCast<CKVIndexedSet>(lvValue)) {
      for (int32_t i = 0; i < keltor::GetIndexUpperBound(lvValue); ++i)
        if (keltor::IsValidIndex(lvValue, i)) append(std::to_string(i) + ":" + Show(keltor::GetIndexedValue(lvValue, i).get()));
      return "IndexedSet{" + strItems + "}";
    }
    if (KeltorCast<CKVIndexedList>(lvValue) || KeltorCast<CKVLinkedList>(lvValue)) {
      KeltorValuePtr itItems = keltor::GetIterator(lvValue);
      for (KeltorValuePtr lv = keltor::GetNext(itItems.get()); lv && !lv->IsEndOfIter(); lv = keltor::GetNext(itItems.get()))
        append(Show(lv.get()));
      return std::string(lvValue->GetTypeName()->GetChars()) + "[" + strItems + "]";
    }
    return CKeltorValue::SafeToDebugString(lvValue).c_str();
  }

  CKeltorArray ArgsOf(const ValueList& vecArgs) const {
    CKeltorArray arrArgs(m_pPool, static_cast<int32_t>(vecArgs.size()));
    for (std::size_t i = 0; i < vecArgs.size(); ++i) arrArgs[static_cast<int32_t>(i)] = vecArgs[i];
    return arrArgs;
  }

  // self.member(args) as a script writes it, or self(args) when there is no member name.
  KeltorValuePtr ScriptCall(CKeltorValue* lvSelf, const char* szMember, const ValueList& vecArgs) const {
    KeltorValuePtr lvCallee(lvSelf);
    if (szMember) lvCallee = lvSelf->GetInstancePropValue(m_pPool->GetPropName(szMember).get());
    if (!lvCallee) return nullptr;
    return keltor::Call(lvCallee.get(), nullptr, nullptr, ArgsOf(vecArgs));
  }

  struct ScriptCase {
    const char* szScript;  // the call as a script writes it
    std::function<KeltorValuePtr()> fnSelf;
    const char* szMember;  // null: the self is called
    ValueList vecArgs;
    std::string strExpected;
    std::string strSelfAfter;  // what the self holds afterwards; empty: not looked at
  };

  void ExpectCalls(const std::vector<ScriptCase>& vecCases) const {
    for (const ScriptCase& rCase : vecCases) {
      SCOPED_TRACE(rCase.szScript);
      KeltorValuePtr lvSelf = rCase.fnSelf();
      ASSERT_TRUE(lvSelf);
      KeltorValuePtr lvResult;
      {
        LogCapture quiet;
        lvResult = ScriptCall(lvSelf.get(), rCase.szMember, rCase.vecArgs);
      }
      EXPECT_EQ(Show(lvResult.get()), rCase.strExpected);
      if (!rCase.strSelfAfter.empty()) {
        EXPECT_EQ(Show(lvSelf.get()), rCase.strSelfAfter);
      }
    }
  }
};

TEST_F(ContainerScriptSurfaceTest, RemoveOnTheIndexedContainers) {
  auto set121 = [this] { return Set({I(1), I(2), I(1)}); };
  auto list121 = [this] { return List({I(1), I(2), I(1)}); };
  ExpectCalls({
      // Only the lowest equal index goes; the others keep theirs.
      {"[1,2,1] set remove(1)", set121, "remove", {I(1)}, "true", "IndexedSet{1:2, 2:1}"},
      {"[1,2,1] set remove(7)", set121, "remove", {I(7)}, "false", "IndexedSet{0:1, 1:2, 2:1}"},
      // Equality is the values' own: an int64 equals the int of the same number.
      {"[1,2,1] set remove(2i64)", set121, "remove", {I64(2)}, "true", "IndexedSet{0:1, 2:1}"},
      {"[1,2,1] set remove()", set121, "remove", {},
       "error: Usage: IndexedSet.remove(value) - Got 0 args when expecting exactly 1", "IndexedSet{0:1, 1:2, 2:1}"},
      {"[1,2,1] set remove(1, 2)", set121, "remove", {I(1), I(2)},
       "error: Usage: IndexedSet.remove(value) - Got 2 args when expecting exactly 1", "IndexedSet{0:1, 1:2, 2:1}"},
      {"[1,2,1] list remove(1)", list121, "remove", {I(1)}, "null", "IndexedList[2, 1]"},
      {"[1,2,1] list remove(9)", list121, "remove", {I(9)},
       "error: Usage: IndexedList.remove(value) - Failed to remove [int 9] in indexedList "
       "[IndexedList @ <addr> size=3 values=[[int 1], [int 2], [int 1]]]",
       "IndexedList[1, 2, 1]"},
      {"[1,2,1] list remove()", list121, "remove", {},
       "error: Usage: IndexedList.remove(value) - Got 0 args when expecting exactly 1", "IndexedList[1, 2, 1]"},
  });
}

TEST_F(ContainerScriptSurfaceTest, IndexedSetQueries) {
  auto words = [this] { return Set({S("a"), S("b"), S("a"), S("c")}); };
  auto empty = [this] { return Set({}); };
  auto holed = [this] { return SetWithHole({S("x"), S("y")}); };
  const std::string strUnchanged = "IndexedSet{0:'a', 1:'b', 2:'a', 3:'c'}";
  ExpectCalls({
      {"set.contains('b')", words, "contains", {S("b")}, "true", strUnchanged},
      {"set.contains('z')", words, "contains", {S("z")}, "false", ""},
      {"set.contains()", words, "contains", {}, "notImplemented", ""},
      {"set.contains('a', 'b')", words, "contains", {S("a"), S("b")}, "notImplemented", ""},
      {"set.containsValueOfType(String)", words, "containsValueOfType", {TypeOf<CKVString>()}, "true", ""},
      {"set.containsValueOfType(int)", words, "containsValueOfType", {TypeOf<CKVInt>()}, "false", ""},
      {"set.containsValueOfType('String')", words, "containsValueOfType", {S("String")}, "false", ""},
      {"set.indexOf('a')", words, "indexOf", {S("a")}, "0", ""},
      {"set.indexOf('a', 1)", words, "indexOf", {S("a"), I(1)}, "2", ""},
      {"set.indexOf('a', 1, 2)", words, "indexOf", {S("a"), I(1), I(2)}, "-1", ""},
      {"set.indexOf('c', -5, -1)", words, "indexOf", {S("c"), I(-5), I(-1)}, "3", ""},
      {"set.indexOf('c', 0, 100)", words, "indexOf", {S("c"), I(0), I(100)}, "3", ""},
      {"set.indexOf('z')", words, "indexOf", {S("z")}, "-1", ""},
      {"set.indexOf('a', 'one')", words, "indexOf", {S("a"), S("one")}, "<null>", ""},
      {"set.indexOf()", words, "indexOf", {}, "notImplemented", ""},
      {"set.indexOf('a', 0, 1, 2)", words, "indexOf", {S("a"), I(0), I(1), I(2)}, "notImplemented", ""},
      {"set.getArbitraryValue()", words, "getArbitraryValue", {}, "'a'", strUnchanged},
      {"set with index 0 freed .getArbitraryValue()", holed, "getArbitraryValue", {}, "'x'", ""},
      {"empty set.getArbitraryValue()", empty, "getArbitraryValue", {}, "null", ""},
      {"set.getArbitraryValue(1)", words, "getArbitraryValue", {I(1)}, "notImplemented", ""},
  });
}

TEST_F(ContainerScriptSurfaceTest, ListTypesCalledAsConstructors) {
  auto indexedListType = [this] { return TypeOf<CKVIndexedList>(); };
  auto linkedListType = [this] { return TypeOf<CKVLinkedList>(); };
  ExpectCalls({
      // The values come in iteration order: a set's in index order, a freed index skipped.
      {"IndexedList(set)", indexedListType, nullptr, {SetWithHole({I(3), I(1), I(3)})}, "IndexedList[3, 1, 3]", ""},
      {"LinkedList(set)", linkedListType, nullptr, {SetWithHole({I(3), I(1), I(3)})}, "LinkedList[3, 1, 3]", ""},
      {"IndexedList(list)", indexedListType, nullptr, {List({S("p"), S("q")})}, "IndexedList['p', 'q']", ""},
      {"LinkedList(list)", linkedListType, nullptr, {List({S("p"), S("q")})}, "LinkedList['p', 'q']", ""},
      {"IndexedList(empty set)", indexedListType, nullptr, {Set({})}, "IndexedList[]", ""},
      {"LinkedList(empty set)", linkedListType, nullptr, {Set({})}, "LinkedList[]", ""},
      {"IndexedList()", indexedListType, nullptr, {}, "error: Takes exactly 1 argument(s).  Passed in 0 instead.", ""},
      {"LinkedList(set, set)", linkedListType, nullptr, {Set({}), Set({})},
       "error: Takes exactly 1 argument(s).  Passed in 2 instead.", ""},
      {"IndexedList(5)", indexedListType, nullptr, {I(5)}, "error: [int 5] is not iterable.", ""},
      {"LinkedList('ab')", linkedListType, nullptr, {S("ab")}, "error: [String 'ab'] is not iterable.", ""},
  });
}

TEST_F(ContainerScriptSurfaceTest, ConstructedListIsNewAndLeavesItsInputAlone) {
  KeltorValuePtr lvSource = List({I(1), I(2)});
  KeltorValuePtr lvCopy = ScriptCall(TypeOf<CKVIndexedList>().get(), nullptr, {lvSource});
  ASSERT_NE(KeltorCast<CKVIndexedList>(lvCopy.get()), nullptr);
  EXPECT_NE(lvCopy.get(), lvSource.get());
  EXPECT_TRUE(keltor::AppendListItem(lvCopy.get(), I(3).get()));
  EXPECT_EQ(Show(lvSource.get()), "IndexedList[1, 2]");
  EXPECT_EQ(Show(lvCopy.get()), "IndexedList[1, 2, 3]");
}

TEST_F(ContainerScriptSurfaceTest, NumberFormatsOnIntegers) {
  auto self = [](KeltorValuePtr lv) { return [lv] { return lv; }; };
  constexpr int64_t kMin64 = INT64_MIN;
  ExpectCalls({
      {"5.formatNumber()", self(I(5)), "formatNumber", {}, "'5'", ""},
      {"1234567.formatNumber(2, true)", self(I(1234567)), "formatNumber", {I(2), Bool(true)}, "'1,234,567.00'", ""},
      {"(-1234).formatNumber(0, true)", self(I(-1234)), "formatNumber", {I(0), Bool(true)}, "'-1,234'", ""},
      {"(-123).formatNumber(-1, true)", self(I(-123)), "formatNumber", {I(-1), Bool(true)}, "'-123'", ""},
      {"5.formatNumber('two')", self(I(5)), "formatNumber", {S("two")},
       "error: Usage: number.formatNumber(numDecimals=0, useCommas=false) - Called on [int 5] with non-int "
       "numDecimals=[String 'two'].",
       ""},
      {"5.formatNumber(1, 2, 3)", self(I(5)), "formatNumber", {I(1), I(2), I(3)},
       "error: Usage: number.formatNumber(numDecimals=0, useCommas=false) - Called on [int 5] with 3 args.", ""},
      {"(-1234).formatCents()", self(I(-1234)), "formatCents", {}, "'$-12.34'", ""},
      {"(-5).formatCents()", self(I(-5)), "formatCents", {}, "'$-0.05'", ""},
      {"100000.formatCents()", self(I(100000)), "formatCents", {}, "'$1,000.00'", ""},
      {"5.formatCents(1)", self(I(5)), "formatCents", {I(1)},
       "error: Usage: number.formatCents() - Called on [int 5] with 1 args.", ""},
      {"5i64.formatNumber(2, true)", self(I64(5)), "formatNumber", {I(2), Bool(true)}, "'5.00'", ""},
      {"9876543210i64.formatNumber(0, true)", self(I64(9876543210)), "formatNumber", {I(0), Bool(true)},
       "'9,876,543,210'", ""},
      {"I64_MIN.formatNumber(0, true)", self(I64(kMin64)), "formatNumber", {I(0), Bool(true)},
       "'-9,223,372,036,854,775,808'", ""},
      {"123456i64.formatCents()", self(I64(123456)), "formatCents", {}, "'$1,234.56'", ""},
      // No positive counterpart: the magnitude must not overflow.
      {"I64_MIN.formatCents()", self(I64(kMin64)), "formatCents", {}, "'$-92,233,720,368,547,758.08'", ""},
      {"5i64.formatCents(1)", self(I64(5)), "formatCents", {I(1)},
       "error: Usage: number.formatCents() - Called on [int64 5] with 1 args.", ""},
  });
}

// Neither integer type has a constructor of its own: one argument is converted to the type.
TEST_F(ContainerScriptSurfaceTest, IntegerTypesCalledAsConstructors) {
  auto int64Type = [this] { return TypeOf<CKVInt64>(); };
  auto intType = [this] { return TypeOf<CKVInt>(); };
  ExpectCalls({
      {"int64(5)", int64Type, nullptr, {I(5)}, "5i64", ""},
      {"int64('12')", int64Type, nullptr, {S("12")}, "12i64", ""},
      {"int64('I64_MIN')", int64Type, nullptr, {S("I64_MIN")}, "-9223372036854775808i64", ""},
      {"int64('12a')", int64Type, nullptr, {S("12a")}, "<null>", ""},
      {"int64()", int64Type, nullptr, {}, "notImplemented", ""},
      {"int64(1, 2)", int64Type, nullptr, {I(1), I(2)}, "notImplemented", ""},
      {"int(5i64)", intType, nullptr, {I64(5)}, "5", ""},
      {"int('-42')", intType, nullptr, {S("-42")}, "-42", ""},
      {"int()", intType, nullptr, {}, "notImplemented", ""},
  });
}

TEST_F(ContainerScriptSurfaceTest, NumberQueriesAreBoundQueriesOfTheIntegerTypes) {
  for (KeltorValuePtr lvNumber : {I(5), I64(5)}) {
    for (const char* szName : {"formatNumber", "formatCents"}) {
      SCOPED_TRACE(std::string(Show(lvNumber.get())) + "." + szName);
      KeltorValuePtr lvMember = lvNumber->GetInstancePropValue(m_pPool->GetPropName(szName).get());
      EXPECT_NE(KeltorCast<CKVBoundQuery>(lvMember.get()), nullptr) << Show(lvMember.get());
    }
  }
}

TEST_F(ContainerScriptSurfaceTest, PropertyNamesByID) {
  struct NameCase {
    CKVType* lvType;
    int32_t nID;
    const char* szName;
  };
  const NameCase arrCases[] = {
      {m_pPool->GetRegisteredType<CKVIndexedSet>(), 0, "length"},
      {m_pPool->GetRegisteredType<CKVIndexedSet>(), 1, "size"},
      {m_pPool->GetRegisteredType<CKVIndexedList>(), 0, "length"},
      {m_pPool->GetRegisteredType<CKVIndexedList>(), 1, "size"},
      {m_pPool->GetRegisteredType<CKVLinkedList>(), 0, "size"},
      {m_pPool->GetRegisteredType<CKVLinkedList>(), 1, "first"},
      {m_pPool->GetRegisteredType<CKVLinkedList>(), 2, "last"},
  };
  for (const NameCase& rCase : arrCases) {
    SCOPED_TRACE(rCase.szName);
    ASSERT_NE(rCase.lvType, nullptr);
    EXPECT_EQ(rCase.lvType->GetPropNameByID(rCase.nID), m_pPool->GetPropName(rCase.szName).get());
  }
}

// A live start would answer once and never follow the set: it is refused, loudly.
TEST_F(ContainerScriptSurfaceTest, LiveSetQueriesAreRefusedUntilTheQueryFunctionsExist) {
  KeltorValuePtr lvSet = Set({I(1)});
  KeltorValuePtr lvTarget = Set({});
  for (const char* szName : {"contains", "containsValueOfType", "indexOf", "getArbitraryValue"}) {
    SCOPED_TRACE(szName);
    KeltorValuePtr lvQuery = lvSet->GetInstancePropValue(m_pPool->GetPropName(szName).get());
    ASSERT_NE(KeltorCast<CKVBoundQuery>(lvQuery.get()), nullptr);
    LogCapture capture;
    EXPECT_EQ(keltor::CreateQueryInstance(lvQuery.get(), lvTarget.get(), 0, ArgsOf({I(1)})), nullptr);
    const std::string strLive = std::string("Creation of ") + "CKVQueryInst_IndexedSet";
    bool bRefusalLogged = false;
    for (const std::string& strText : capture.Texts()) bRefusalLogged |= strText.find(strLive) == 0;
    EXPECT_TRUE(bRefusalLogged) << ::testing::PrintToString(capture.Texts());
  }
}

}  // namespace
}  // namespace zt::test
