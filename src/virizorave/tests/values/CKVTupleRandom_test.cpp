#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"

namespace zt::test {
namespace {

class TupleTest : public RecordsTest {
 protected:
  KeltorPtr<CKVTuple> Tuple(std::initializer_list<CKeltorValue*> values) const {
    KeltorPtr<CKVTuple> lvTuple = CKVTuple::Create(m_pPool, static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (CKeltorValue* lvValue : values) EXPECT_TRUE(lvTuple->SetTupleValue(i++, lvValue));
    return lvTuple;
  }
};

TEST_F(TupleTest, CreationSharesTheEmptyTupleAndRefusesNegativeCounts) {
  KeltorPtr<CKVTuple> lvEmpty = CKVTuple::Create(m_pPool, 0);
  EXPECT_EQ(CKVTuple::Create(m_pPool, 0), lvEmpty);
  LogCapture capture;
  EXPECT_EQ(CKVTuple::Create(m_pPool, -1), nullptr);
  EXPECT_TRUE(capture.Contains("nNumValues >= 0 is false"));
  KeltorPtr<CKVTuple> lvThree = CKVTuple::Create(m_pPool, 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(keltor::GetIndexedValue(lvThree.get(), i).get(), m_pPool->GetNull());
  EXPECT_FALSE(lvThree->SetTupleValue(3, Int(1).get()));
  EXPECT_TRUE(CountLinesWith(capture, "Handed in invalid index 3 to [Tuple @") == 1);
  EXPECT_FALSE(lvThree->SetTupleValue(0, nullptr));
  EXPECT_EQ(keltor::GetIndexedValue(lvThree.get(), 0).get(), m_pPool->GetNull());
}

TEST_F(TupleTest, EqualityAndHash) {
  auto lvA = Tuple({Int(1).get(), Str("a").get()});
  auto lvB = Tuple({Int(1).get(), Str("a").get()});
  EXPECT_TRUE(lvA->Equals(lvB.get()));
  EXPECT_EQ(lvA->GetHashCode(), lvB->GetHashCode());
  EXPECT_FALSE(lvA->Equals(Tuple({Int(1).get(), Str("a").get(), Int(2).get()}).get()));
  EXPECT_FALSE(lvA->Equals(Tuple({Int(1).get(), Str("b").get()}).get()));
  CKeltorComparableInterface* pCompare = Type<CKVTuple>()->GetInterface<CKeltorComparableInterface>();
  EXPECT_TRUE(IsNotImplemented(pCompare->Equals(lvA.get(), Int(1).get())));
  EXPECT_TRUE(IsNotImplemented(lvA->LessThan(lvB.get())));
  EXPECT_EQ(CKVTuple::Create(m_pPool, 0)->GetHashCode(), 0);
}

TEST_F(TupleTest, SearchCountAndTypeTests) {
  auto lvItem = Tuple({Int(1).get(), Int(2).get(), Int(2).get()});
  EXPECT_TRUE(keltor::Contains(lvItem.get(), Int(2).get()));
  const std::tuple<int32_t, int32_t, int32_t> arrCases[] = {{0, -1, 1}, {1, 1, -1}, {-5, -1, 1}, {2, 3, 2}, {0, 99, 1}};
  for (const auto& [nStart, nEnd, nExpected] : arrCases) {
    SCOPED_TRACE(std::to_string(nStart) + ".." + std::to_string(nEnd));
    EXPECT_EQ(keltor::GetIndex(lvItem.get(), Int(2).get(), nStart, nEnd), nExpected);
  }
  EXPECT_EQ(keltor::GetCount(lvItem.get(), Int(2).get()), 2);
  EXPECT_EQ(keltor::GetCount(lvItem.get(), Float(1.0f).get()), 1);  // generic equality: 1.0 equals 1
  EXPECT_TRUE(keltor::ContainsValueOfType(lvItem.get(), Type<CKVInt>()));
  EXPECT_FALSE(keltor::ContainsValueOfType(lvItem.get(), Type<CKVFloat>()));
}

TEST_F(TupleTest, IterationAndConversionFromIterables) {
  auto lvTuple = Tuple({Int(1).get(), Str("a").get(), Float(2.5f).get()});
  KeltorPtr<CKeltorValue> itValues = keltor::GetIterator(lvTuple.get());
  std::vector<std::string> vecSeen;
  for (KeltorPtr<CKeltorValue> lv = keltor::GetNext(itValues.get()); lv && !lv->IsEndOfIter();
       lv = keltor::GetNext(itValues.get()))
    vecSeen.push_back(Describe(lv.get()));
  EXPECT_EQ(vecSeen, (std::vector<std::string>{"[int 1]", "[String 'a']", "[float 2.500000]"}));

  KeltorPtr<CKeltorValue> lvCopy = CKVTuple::ConvertFromImpl(lvTuple.get(), nullptr);
  ASSERT_NE(KeltorCast<CKVTuple>(lvCopy.get()), nullptr);
  EXPECT_NE(lvCopy.get(), lvTuple.get());
  EXPECT_TRUE(lvCopy->Equals(lvTuple.get()));
  EXPECT_EQ(CKVTuple::ConvertFromImpl(CKVTuple::Create(m_pPool, 0).get(), nullptr).get(), CKVTuple::Create(m_pPool, 0).get());
  EXPECT_TRUE(IsNotImplemented(CKVTuple::ConvertFromImpl(Int(1).get(), nullptr).get()));
}

TEST_F(TupleTest, PropertiesAndImmutability) {
  auto lvTuple = Tuple({Int(1).get(), Int(2).get()});
  EXPECT_EQ(IntOf(keltor::GetPropValue(lvTuple.get(), m_pPool->GetString("length").get()).get()), 2);
  EXPECT_EQ(IntOf(keltor::GetPropValue(lvTuple.get(), m_pPool->GetString("size").get()).get()), 2);
  EXPECT_EQ(keltor::GetPropValue(lvTuple.get(), m_pPool->GetString("color").get()), nullptr);
  LogCapture capture;
  EXPECT_FALSE(keltor::SetPropValue(lvTuple.get(), m_pPool->GetString("length").get(), Int(5).get()));
  EXPECT_TRUE(CountLinesWith(capture, "Not implemented in [Tuple @") == 1);
  EXPECT_FALSE(keltor::Clear(lvTuple.get()));
  EXPECT_FALSE(keltor::SetIndexedValue(lvTuple.get(), 0, Int(9).get()));
  EXPECT_EQ(IntOf(keltor::GetIndexedValue(lvTuple.get(), 0).get()), 1);
  EXPECT_EQ(CountLinesWith(capture, "is immutable, cannot clear."), 1u);
  EXPECT_EQ(CountLinesWith(capture, "is immutable, cannot set a value."), 1u);
}

class RandomTest : public RecordsTest {
 protected:
  KeltorPtr<CKVRandomEngine> Seeded(int32_t nSeed) const { return CKVRandomEngine::Create(m_pPool, nSeed); }
  KeltorPtr<CKeltorValue> FromText(const char* sz) const { return Parse<CKVRandomEngine>(sz); }
  static uint32_t StateOf(const CKeltorValue* lv) { return KeltorCast<CKVRandomEngine>(lv)->GetState(); }
};

TEST_F(RandomTest, SeedsAndFirstSteps) {
  const std::pair<int32_t, uint32_t> arrSeeds[] = {
      {0, 1}, {2147483647, 1}, {static_cast<int32_t>(2147483648u), 1}, {-5, 2147483644u}, {48271, 48271}};
  for (const auto& [nSeed, uState] : arrSeeds) EXPECT_EQ(Seeded(nSeed)->GetState(), uState) << nSeed;
  auto lvRandom = Seeded(1);
  EXPECT_EQ(lvRandom->Step(), 48271u);
  EXPECT_EQ(lvRandom->Step(), 182605794u);
  EXPECT_EQ(Seeded(-5)->Step(), 2147338834u);
}

TEST_F(RandomTest, ValueStringCarriesTheState) {
  EXPECT_EQ(Text(Seeded(1).get()), "state:31");
  auto lvRandom = Seeded(1);
  lvRandom->Step();
  EXPECT_EQ(Text(lvRandom.get()), "state:3438323731");
  auto lvResumed = FromText("state:3438323731");
  EXPECT_EQ(KeltorCast<CKVRandomEngine>(lvResumed.get())->Step(), lvRandom->Step());
  EXPECT_EQ(StateOf(FromText("seed:-5").get()), 2147483644u);
  // Texts of 0, of 2147483647 and of nothing leave state 1 without a complaint.
  for (const char* sz : {"state:30", "state:32313437343833363437", "state:"}) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    auto lvRandom = FromText(sz);
    ASSERT_NE(lvRandom, nullptr);
    EXPECT_EQ(StateOf(lvRandom.get()), 1u);
    EXPECT_TRUE(capture.Texts().empty());
  }
}

TEST_F(RandomTest, RefusedValueStrings) {
  const std::pair<const char*, const char*> arrCases[] = {
      {"state:3", "Invalid state string 'state:3'"},
      {"state:3z", "Invalid state string 'state:3z'"},
      {"seed:abc", "Call CInt::FromString(lvString->CStr() + 5, nSeed) failed"},
      {"SEEDFROMTIME", "Invalid string 'SEEDFROMTIME' for a random state."},
  };
  for (const auto& [sz, szMessage] : arrCases) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    EXPECT_EQ(FromText(sz), nullptr);
    EXPECT_TRUE(capture.Contains(szMessage));
  }
}

TEST_F(RandomTest, Ranges) {
  auto lvRandom = Seeded(1);
  EXPECT_EQ(lvRandom->GetRandomIntInRangeImpl(3, 3), 3);
  {
    LogCapture capture;
    EXPECT_EQ(lvRandom->GetRandomIntInRangeImpl(5, 2), 2);
    EXPECT_TRUE(CountLinesWith(capture, "nMin < nMax is false in [Random") == 1);
    EXPECT_TRUE(capture.Contains("nMin (5) is greater than nMax (2), returning nMax (2)"));
    EXPECT_EQ(lvRandom->GetRandomInt64InRangeImpl(5, 2), 2);
    EXPECT_TRUE(capture.Contains("n64Min (5) is greater than n64Max (2), returning n64Max (2)"));
  }
  EXPECT_EQ(lvRandom->GetState(), 1u);
  // A range of exactly 2147483646 values takes one step: k = s - 1.
  EXPECT_EQ(lvRandom->GetRandomIntInRangeImpl(0, 2147483645), 48270);
  EXPECT_EQ(lvRandom->GetState(), 48271u);
  EXPECT_EQ(Seeded(1)->GetRandomIntInRangeImpl(10, 19), 10);  // 48270 falls in the first bucket
  for (int i = 0; i < 200; ++i) {
    const int32_t n = lvRandom->GetRandomIntInRangeImpl(-3, 3);
    EXPECT_TRUE(n >= -3 && n <= 3) << n;
    const int32_t nWide = lvRandom->GetRandomIntInRangeImpl(INT32_MIN, INT32_MAX);
    (void)nWide;
    const int64_t n64 = lvRandom->GetRandomInt64InRangeImpl(-5000000000LL, 5000000000LL);
    EXPECT_TRUE(n64 >= -5000000000LL && n64 <= 5000000000LL) << n64;
    const float f = lvRandom->GetRandomFloatInRangeImpl(2.0f, 4.0f);
    EXPECT_TRUE(f >= 2.0f && f <= 4.0f) << f;
  }
  EXPECT_EQ(Seeded(1)->GetRandomFloatImpl(), static_cast<float>(48270.0 / 2147483646.0));
}

TEST_F(RandomTest, ScriptMethodsConvertTheirArguments) {
  auto lvRandom = Seeded(1);
  EXPECT_EQ(IntOf(lvRandom->BuiltinMethod_getRandomIntInRange(Args({Int(4).get(), Int(4).get()})).get()), 4);
  EXPECT_EQ(IntOf(lvRandom->BuiltinMethod_getRandomInt64InRange(Args({Int64(7).get(), Int(7).get()})).get()), 7);
  EXPECT_EQ(Describe(lvRandom->BuiltinMethod_getRandomIntInRange(Args({Int(1).get()})).get()),
            "Got 1 args when expecting exactly 2");
  LogCapture capture;
  EXPECT_EQ(Describe(lvRandom->BuiltinMethod_getRandomFloatInRange(Args({Int(1).get(), CKVTuple::Create(m_pPool, 1).get()})).get()),
            "Failed to convert one of the two arguments.");
  EXPECT_TRUE(CountLinesWith(capture, "ERROR IN [Random") == 1);
  EXPECT_EQ(Describe(lvRandom->BuiltinMethod_getRandomFloat(Args({Int(1).get()})).get()), "Takes no arguments.");
}

}  // namespace
}  // namespace zt::test
