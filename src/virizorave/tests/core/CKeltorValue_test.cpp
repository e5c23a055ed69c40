#include "virizorave/core/CKeltorValue.h"

#include <gtest/gtest.h>

#include <new>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/core/CKVNull.h"
#include "virizorave/core/CKeltorValueStringInterface.h"

namespace zt::test {
namespace {

class CKeltorValueTest : public PoolTest {};

TEST_F(CKeltorValueTest, ANewValueHasOneReferenceAndOneReleaseFreesIt) {
  const CKeltorPool::Counters before = m_pPool->GetCounters();
  KeltorPtr<TInt> lvInt = TInt::Make(m_pPool, 9);
  EXPECT_EQ(lvInt->DataGetRefCount(), 1);
  EXPECT_EQ(lvInt->DataGetPoolIndex(), m_pPool->GetPoolIndex());
  EXPECT_EQ(lvInt->GetPool(), m_pPool);
  EXPECT_EQ(lvInt->GetType(), m_pPool->GetRegisteredType<TInt>());
  lvInt = nullptr;
  const CKeltorPool::Counters after = m_pPool->GetCounters();
  EXPECT_EQ(after.nNumValuesCreated - before.nNumValuesCreated, 1);
  EXPECT_EQ(after.nNumValuesDestroyed - before.nNumValuesDestroyed, 1);
  EXPECT_EQ(after.nNumAllocs - before.nNumAllocs, after.nNumDeallocs - before.nNumDeallocs);
}

// Hands itself to a new holder while it is being destroyed.
class TClinger : public TPlain {
 public:
  void DestroyValue() override {
    *m_pnCountBefore = DataGetRefCount();
    KeltorPtr<CKeltorValue> lvAgain(this);
    KeltorPtr<CKeltorValue> lvCopy(lvAgain);
    *m_pnCountAfter = DataGetRefCount();
  }
  int32_t* m_pnCountBefore = nullptr;
  int32_t* m_pnCountAfter = nullptr;
};

TEST_F(CKeltorValueTest, ReferencesTakenDuringDestructionDoNotResurrect) {
  int32_t nBefore = -5, nAfter = -5;
  const int32_t nDestroyed = m_pPool->GetCounters().nNumValuesDestroyed;
  {
    KeltorPtr<TClinger> lv = m_pPool->CreateValue<TClinger>();
    lv->m_pnCountBefore = &nBefore;
    lv->m_pnCountAfter = &nAfter;
  }
  EXPECT_EQ(nBefore, 0);
  EXPECT_EQ(nAfter, 0);
  EXPECT_EQ(m_pPool->GetCounters().nNumValuesDestroyed, nDestroyed + 1);
}

TEST_F(CKeltorValueTest, CountingOnAnInvalidCountIsRefused) {
  LogCapture capture;
  TPlain plain;
  EXPECT_EQ(plain.DataGetRaw(), 0x0F000000u);
  plain.Release();
  EXPECT_TRUE(capture.Contains("Somehow had a keltor value with an invalid ref count 0"));
  EXPECT_EQ(plain.DataGetRaw(), 0x0F000000u);

  for (uint32_t i = 0; i < 0xFFFFFEu; ++i) plain.AddRef();
  EXPECT_EQ(plain.DataGetRefCount(), 0xFFFFFE);
  plain.AddRef();  // all 24 bits set: reads as invalid
  EXPECT_EQ(plain.DataGetRefCount(), -1);
  capture.Clear();
  plain.AddRef();
  plain.Release();
  EXPECT_EQ(capture.Count("Somehow had a keltor value with an invalid ref count -1"), 2u);
  EXPECT_EQ(plain.DataGetPoolIndex(), -1);  // the count never carried into the pool index
}

TEST_F(CKeltorValueTest, AValueWithoutAPoolAnswersNullAndIsNotFreedElsewhere) {
  alignas(TPlain) unsigned char buffer[sizeof(TPlain)];
  auto* pPlain = new (buffer) TPlain();
  pPlain->AddRef();
  LogCapture capture;
  EXPECT_EQ(pPlain->GetPool(), nullptr);
  EXPECT_TRUE(capture.Contains("nIndex >= 0 is false"));
  EXPECT_EQ(pPlain->ToSafeDebugCStr(), nullptr);
  EXPECT_TRUE(capture.Contains("Had a null pool."));
  EXPECT_EQ(pPlain->GetNotImplementedValue(), nullptr);
  capture.Clear();
  const int32_t nDestroyed = m_pPool->GetCounters().nNumValuesDestroyed;
  pPlain->Release();
  bool bFound = false;
  for (const auto& record : capture.Records())
    bFound |= record.strSource == "Keltor Verification" && record.strText == "pPool is NULL in ";
  EXPECT_TRUE(bFound);
  EXPECT_EQ(m_pPool->GetCounters().nNumValuesDestroyed, nDestroyed);
}

TEST_F(CKeltorValueTest, DataSetPoolIndexKeepsTheHeaderOnARefusal) {
  KeltorPtr<TInt> lvInt = TInt::Make(m_pPool, 1);
  const uint32_t nRaw = lvInt->DataGetRaw();
  LogCapture capture;
  EXPECT_FALSE(lvInt->DataSetPoolIndex(15));
  EXPECT_EQ(lvInt->DataGetRaw(), nRaw);
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_EQ(capture.Texts()[0], "nIndex <= DATA_MAX_POOL_INDEX is false in 1");
  EXPECT_EQ(capture.Records()[0].strSource, "Keltor Verification");
  EXPECT_EQ(capture.Records()[0].strFunction, "CKeltorValue::DataSetPoolIndex");
  EXPECT_EQ(capture.Records()[0].strFile, "CKeltorValue");
  EXPECT_TRUE(lvInt->DataSetPoolIndex(-7));
  EXPECT_EQ(lvInt->DataGetPoolIndex(), -1);
  EXPECT_TRUE(lvInt->DataSetPoolIndex(14));
  EXPECT_EQ(lvInt->DataGetPoolIndex(), 14);
  EXPECT_EQ(lvInt->DataGetRefCount(), 1);
  EXPECT_TRUE(lvInt->DataSetPoolIndex(m_pPool->GetPoolIndex()));
}

TEST_F(CKeltorValueTest, FailureTestCountsNullNotImplementedAndErrors) {
  KeltorPtr<CKVError> lvError = m_pPool->CreateError("bad");
  EXPECT_TRUE(KeltorIsFailure(static_cast<CKeltorValue*>(nullptr)));
  EXPECT_TRUE(KeltorIsFailure(m_pPool->GetNotImplemented()));
  EXPECT_TRUE(KeltorIsFailure(lvError));
  EXPECT_FALSE(KeltorIsFailure(m_pPool->GetNull()));
  EXPECT_FALSE(KeltorIsFailure(TInt::Make(m_pPool, 0)));
  EXPECT_TRUE(m_pPool->GetNull()->IsNull());
  EXPECT_FALSE(m_pPool->GetNotImplemented()->IsNull());
}

TEST_F(CKeltorValueTest, TypeTestsWalkSuperTypesAndRefuseOtherArguments) {
  KeltorPtr<TInt> lvInt = TInt::Make(m_pPool, 4);
  EXPECT_TRUE(lvInt->IsValueOfType(m_pPool->GetRegisteredType<TInt>()));
  EXPECT_FALSE(lvInt->IsValueOfType(m_pPool->GetRegisteredType<TFloat>()));
  LogCapture capture;
  EXPECT_FALSE(lvInt->IsValueOfType(lvInt.get()));
  EXPECT_TRUE(capture.Contains("Must be called with an ObjectDef or a Type value.  Called with 4 in 4."));
  EXPECT_EQ(KeltorCast<TFloat>(lvInt.get()), nullptr);
  EXPECT_EQ(KeltorCast<TInt>(lvInt.get()), lvInt.get());
  EXPECT_EQ(KeltorCast<CKVType>(static_cast<CKeltorValue*>(m_pPool->GetRegisteredType<TInt>())),
            m_pPool->GetRegisteredType<TInt>());
}

TEST_F(CKeltorValueTest, SingletonsParseBackFromTheirInternedStringOnly) {
  CParseContext context(m_pPool);
  KeltorPtr<CKVString> lvText = keltor::ToValueString(m_pPool->GetNull(), context);
  EXPECT_EQ(lvText.get(), m_pPool->GetStrNull());
  CKeltorValueStringImpl<CKVNull> nullKind;
  EXPECT_EQ(nullKind.FromValueString(context, lvText.get()).get(), m_pPool->GetNull());
  LogCapture capture;
  EXPECT_FALSE(nullKind.FromValueString(context, m_pPool->GetString("Null").get()));
  EXPECT_TRUE(capture.Contains("Null is not a valid string value for type Null"));
  EXPECT_STREQ(m_pPool->GetNotImplemented()->ToSafeDebugCStr(), "[NotImplemented]");
  EXPECT_STREQ(CKVString::CStr(keltor::ToValueString(m_pPool->GetNotImplemented(), context).get()), "notImplemented");
  EXPECT_STREQ(m_pPool->GetTrue()->ToSafeDebugCStr(), "[bool true]");
}

}  // namespace
}  // namespace zt::test
