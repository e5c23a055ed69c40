#include <gtest/gtest.h>

#include "virizorave/tests/values/ScalarTestSupport.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"

namespace zt::test {
namespace {

using BoolTest = PoolTest;

TEST_F(BoolTest, PrintsAsThePoolsInternedWords) {
  CParseContext objContext(m_pPool);
  EXPECT_EQ(keltor::ToValueString(m_pPool->GetTrue(), objContext).get(), m_pPool->GetTrueString());
  EXPECT_EQ(keltor::ToValueString(m_pPool->GetFalse(), objContext).get(), m_pPool->GetString("false").get());
  EXPECT_EQ(m_pPool->GetTrue()->ConvertTo(m_pPool->GetRegisteredType<CKVString>(), nullptr).get(),
            m_pPool->GetTrueString());
  EXPECT_EQ(CKeltorValue::SafeToDebugString(m_pPool->GetFalse()), "[bool false]");
  auto* pDefault = m_pPool->GetRegisteredType<CKVBool>()->GetInterface<CKeltorDefaultInterface>();
  EXPECT_EQ(pDefault->GetDefaultValue(m_pPool, nullptr).get(), m_pPool->GetFalse());
  auto* pConversion = m_pPool->GetTrue()->GetInterface<CKeltorConversionInterface>();
  EXPECT_EQ(pConversion->ConvertTo(m_pPool->GetTrue(), m_pPool->GetRegisteredType<CKVInt>(), nullptr).get(),
            m_pPool->GetNotImplemented());
}

TEST_F(BoolTest, ParsesExactlyTheTwoWords) {
  CParseContext objContext(m_pPool);
  EXPECT_EQ(CKVBool::FromValueStringImpl(objContext, m_pPool->GetString("true").get()).get(), m_pPool->GetTrue());
  EXPECT_EQ(CKVBool::FromValueStringImpl(objContext, m_pPool->GetString("false").get()).get(), m_pPool->GetFalse());
  for (const char* szText : {"True", "TRUE", "1", " true", "yes"}) {
    LogCapture capture;
    EXPECT_EQ(CKVBool::FromValueStringImpl(objContext, m_pPool->GetString(szText).get()), nullptr) << szText;
    EXPECT_TRUE(capture.Contains(std::string(szText) + " is not a valid string value for type bool")) << szText;
  }
}

TEST_F(BoolTest, StreamsOneByteAndReadsTheSharedValues) {
  EXPECT_EQ(WriteBytes(m_pPool->GetTrue()), std::vector<uint8_t>{1});
  EXPECT_EQ(WriteBytes(m_pPool->GetFalse()), std::vector<uint8_t>{0});
  const int32_t nCreated = m_pPool->GetCounters().nNumValuesCreated;
  const std::pair<uint8_t, bool> arrCases[] = {{0, false}, {1, true}, {0x80, true}};
  for (const auto& [nByte, bExpected] : arrCases) {
    CKeltorStream_Read objRead(m_pPool, {nByte});
    EXPECT_EQ(CKVBool::ReadFromStreamImpl(objRead).get(), m_pPool->GetBool(bExpected)) << int(nByte);
  }
  EXPECT_EQ(m_pPool->GetCounters().nNumValuesCreated, nCreated);
  LogCapture capture;
  CKeltorStream_Read objEmpty(m_pPool, {});
  EXPECT_EQ(CKVBool::ReadFromStreamImpl(objEmpty), nullptr);
  EXPECT_TRUE(capture.Contains("Call pStream->ApplyStream(bValue) failed"));
}

}  // namespace
}  // namespace zt::test
