// What the generic operations do with a type whose own operations misbehave: a comparison that
// answers something other than a boolean or not-implemented, and arithmetic that answers nothing.
// Each is logged once, under the side that was asked, and turned into the operation's failure answer;
// the reflected step names the value that actually answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"

namespace zt::test {
namespace {

class TOdd : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TOdd> s_typeData("testOdd", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorComparableImpl<TOdd>>();
    lvType->AddInterface<CKeltorArithmeticImpl<TOdd>>();
    return lvType;
  }
  CZTString ToDebugString() const override { return "odd"; }

  // The pool's null value is neither a boolean nor not-implemented.
  CKeltorValue* EqualsImpl(CKeltorValue*) { return GetPool()->GetNull(); }
  CKeltorValue* LessThanImpl(CKeltorValue*) { return GetPool()->GetNull(); }
  CKeltorValue* GreaterThanImpl(CKeltorValue*) { return GetPool()->GetNull(); }
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue*) { return nullptr; }
  KeltorPtr<CKeltorValue> ReflectedPlusImpl(CKeltorValue*) { return nullptr; }
};

class GenericOperationFailuresTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    ASSERT_TRUE(m_pPool->RegisterType(TOdd::GetStaticTypeData(), nullptr));
    m_lvOdd = m_pPool->CreateValue<TOdd>();
    m_lvTwo = TInt::Make(m_pPool, 2);
  }
  void TearDown() override {
    m_lvOdd = nullptr;
    m_lvTwo = nullptr;
    m_pPool->UnregisterType(TOdd::GetStaticTypeData(), nullptr);
    PoolTest::TearDown();
  }

  KeltorPtr<CKeltorValue> m_lvOdd;
  KeltorPtr<CKeltorValue> m_lvTwo;
};

TEST_F(GenericOperationFailuresTest, MisbehavingOperationsAreLoggedOnceAndFail) {
  struct Case {
    const char* szName;
    bool (*pfCall)(CKeltorValue* lvOdd, CKeltorValue* lvTwo);  // true when the failure answer came
    const char* szMessage;
  };
  const Case arrCases[] = {
      {"odd == 2", [](CKeltorValue* a, CKeltorValue* b) { return !a->Equals(b); },
       "Failed to call Equals in Comparable interface for odd with 2"},
      // The int does not compare with it, so the odd value is asked reflected and named first.
      {"2 == odd", [](CKeltorValue* a, CKeltorValue* b) { return !b->Equals(a); },
       "Failed to call Equals in Comparable interface for odd with 2"},
      {"odd != 2", [](CKeltorValue* a, CKeltorValue* b) { return !a->NotEquals(b); },
       "Failed to call NotEquals in Comparable interface for odd with 2"},
      {"odd < 2", [](CKeltorValue* a, CKeltorValue* b) { return a->LessThan(b) == nullptr; },
       "Failed to call LessThan in Comparable interface for odd with 2"},
      {"2 < odd", [](CKeltorValue* a, CKeltorValue* b) { return b->LessThan(a) == nullptr; },
       "Failed to call GreaterThan in Comparable interface for odd with 2"},
      {"odd + 2", [](CKeltorValue* a, CKeltorValue* b) { return a->Plus(b) == nullptr; },
       "Failed to call Plus in Arithmetic interface for odd"},
      // The reflected step's message names the left operand, as the forward one does.
      {"2 + odd", [](CKeltorValue* a, CKeltorValue* b) { return b->Plus(a) == nullptr; },
       "Failed to call Plus in Arithmetic interface for 2"},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szName);
    LogCapture capture;
    EXPECT_TRUE(c.pfCall(m_lvOdd.get(), m_lvTwo.get()));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{c.szMessage});
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
    EXPECT_EQ(capture.Records()[0].nLevel, ZT_LOG_ERROR);
  }
}

}  // namespace
}  // namespace zt::test
