#include "virizorave/net/CDatagramSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DatagramSourceTest, ANewSourceHasSentNothingAndHeardNoAcknowledgement) {
  auto upSource = std::make_unique<CDatagramSource>();
  EXPECT_EQ(upSource->GetLastDgramAcked(), -1);
  EXPECT_EQ(upSource->GetDatagramsSent(), 0u);
  const CUnackedDatagramCache& rCache = upSource->GetUnackedCache();
  EXPECT_EQ(rCache.GetByteCount(), 0u);
  EXPECT_FALSE(rCache.IsReading());
  EXPECT_FALSE(rCache.HasDatagramsToRead());
}

TEST(DatagramSourceTest, IdsCountUpInTwentyFourBitsAndWrapToZero) {
  auto upSource = std::make_unique<CDatagramSource>();
  EXPECT_EQ(upSource->GetNextDatagramID(), 0u);
  EXPECT_EQ(upSource->GetNextDatagramID(), 1u);
  for (uint32_t i = 2; i < 0xFFFFFFu; ++i) upSource->GetNextDatagramID();
  EXPECT_EQ(upSource->GetNextDatagramID(), 0xFFFFFFu);
  EXPECT_EQ(upSource->GetNextDatagramID(), 0u);
  EXPECT_EQ(upSource->GetNextDatagramID(), 1u);
}

}  // namespace
