#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"

namespace zt::test {
namespace {

class ColorFrustumTest : public RecordsTest {
 protected:
  KeltorPtr<CKeltorValue> Color(float r, float g, float b, float a = 1.0f) const {
    return CKVColor::Create(m_pPool, CColor(r, g, b, a));
  }
};

TEST_F(ColorFrustumTest, ColourTextsParseAndPrintAsEightDigits) {
  const std::pair<const char*, const char*> arrCases[] = {
      {"#FF0000", "#FF0000FF"}, {"#ff0000", "#FF0000FF"}, {"#f80", "#FF8800FF"},   {"#f80c", "#FF8800CC"},
      {"#0000", "#00000000"},   {"#12aBcD80", "#12ABCD80"}, {"#FF000080", "#FF000080"},
  };
  for (const auto& [szIn, szOut] : arrCases) {
    SCOPED_TRACE(szIn);
    EXPECT_EQ(Text(Parse<CKVColor>(szIn).get()), szOut);
  }
  auto lvHalfAlpha = Parse<CKVColor>("#FF000080");
  EXPECT_EQ(FloatOf(CKVColor::CKVColor_GetBuiltinPropValueA(m_pPool, lvHalfAlpha.get()).get()), 128.0f / 255.0f);
}

TEST_F(ColorFrustumTest, BadColourTextsAreRefusedWithTheirMessages) {
  const std::pair<const char*, const char*> arrCases[] = {
      {"#12345", "Color strings must contain 8, 6, 4, or 3 hex characters.  '#12345' has 5"},
      {"FF0000", "Color strings must start with a #.  'FF0000' did not."},
      {"", "Color strings must start with a #.  '' did not."},
      {"#GG0000", "Color strings must only contain hex characters after the #.  '#GG0000' did not."},
  };
  for (const auto& [szIn, szMessage] : arrCases) {
    SCOPED_TRACE(szIn);
    LogCapture capture;
    EXPECT_EQ(Parse<CKVColor>(szIn), nullptr);
    EXPECT_TRUE(capture.Contains(szMessage));
  }
}

TEST_F(ColorFrustumTest, ColourConstructorQuantisesOnlyWhenPrinting) {
  EXPECT_EQ(Text(CKVColor::Constructor(m_pPool, Type<CKVColor>(), Args({Int(1).get(), Float(0.5f).get(), Int(0).get()})).get()),
            "#FF7F00FF");
  auto lvQuarter = CKVColor::Constructor(m_pPool, Type<CKVColor>(),
                                         Args({Int(1).get(), Int(0).get(), Int(0).get(), Float(0.25f).get()}));
  EXPECT_EQ(FloatOf(CKVColor::CKVColor_GetBuiltinPropValueA(m_pPool, lvQuarter.get()).get()), 0.25f);
  EXPECT_TRUE(IsNotImplemented(CKVColor::Constructor(m_pPool, Type<CKVColor>(), Args({})).get()));
  EXPECT_TRUE(IsNotImplemented(CKVColor::Constructor(m_pPool, Type<CKVColor>(), Args({Int(1).get(), Int(1).get()})).get()));
  EXPECT_EQ(Describe(CKVColor::Constructor(m_pPool, Type<CKVColor>(),
                                           Args({Int(1).get(), Int(1).get(), Color(1, 1, 1).get()}))
                         .get()),
            "Failed to convert one of the three arguments.");
}

TEST_F(ColorFrustumTest, ChannelsOutsideTheRangePrintSoThatTheyParseBack) {
  auto lvBright = Color(2.0f, -0.5f, 0.5f);
  EXPECT_EQ(FloatOf(CKVColor::CKVColor_GetBuiltinPropValueR(m_pPool, lvBright.get()).get()), 2.0f);
  EXPECT_EQ(Text(lvBright.get()), "#FF007FFF");
  EXPECT_NE(Parse<CKVColor>(Text(lvBright.get()).c_str()), nullptr);
}

TEST_F(ColorFrustumTest, ColourEqualityAndHashWorkOnQuantisedChannels) {
  EXPECT_TRUE(Color(0.497f, 0, 0)->Equals(Color(0.499f, 0, 0).get()));
  EXPECT_EQ(Color(0.497f, 0, 0)->GetHashCode(), Color(0.499f, 0, 0)->GetHashCode());
  EXPECT_EQ(Color(1, 1, 1, 1)->GetHashCode(), 0);
  EXPECT_EQ(Color(0, 0, 0, 0)->GetHashCode(), 0);
  EXPECT_FALSE(Color(1, 0, 0)->Equals(Color(0, 1, 0).get()));
  EXPECT_TRUE(IsNotImplemented(Color(1, 0, 0)->LessThan(Color(0, 1, 0).get())));
  CKeltorComparableInterface* pCompare = Type<CKVColor>()->GetInterface<CKeltorComparableInterface>();
  auto lvRed = Color(1, 0, 0);
  EXPECT_TRUE(IsNotImplemented(pCompare->Equals(lvRed.get(), Int(3).get())));
  EXPECT_EQ(Text(lvRed->ConvertTo(m_pPool->GetRegisteredType<CKVString>(), nullptr).get()), "#FF0000FF");
  EXPECT_TRUE(IsNotImplemented(lvRed->ConvertTo(Type<CKVInt>(), nullptr).get()));
}

TEST_F(ColorFrustumTest, ColourStreamsAsSixteenBytesAndReadsBackBitForBit) {
  auto lvColor = Color(1.0f, 0.5f, 0.0f, 0.25f);
  const std::vector<uint8_t> vecBytes = Bytes(lvColor.get());
  EXPECT_EQ(vecBytes, HexBytes({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0x80, 0x3E}));
  CKeltorStream_Read stream(m_pPool, vecBytes);
  KeltorPtr<CKeltorValue> lvEmpty = Type<CKVColor>()->GetInterface<CKeltorStreamingInterface>()->CreateEmptyValue(m_pPool);
  EXPECT_EQ(Text(lvEmpty.get()), "#FFFFFFFF");
  ASSERT_TRUE(keltor::ApplyStream(lvEmpty.get(), stream));
  EXPECT_EQ(FloatOf(CKVColor::CKVColor_GetBuiltinPropValueA(m_pPool, lvEmpty.get()).get()), 0.25f);
}

TEST_F(ColorFrustumTest, FrustumTextRoundTripsExactly) {
  auto lvDefault = CKVFrustum::Create(m_pPool);
  EXPECT_EQ(Text(lvDefault.get()), "[-1, 1, 1, -1, 1, 1000]");
  auto lvBack = Parse<CKVFrustum>("[-1, 1, 1, -1, 1, 1000]");
  ASSERT_NE(lvBack, nullptr);
  EXPECT_TRUE(lvBack->Equals(lvDefault.get()));
  auto lvOdd = CKVFrustum::Create(m_pPool, CFrustum(-0.1f, 0.1f, 0.075f, -0.075f, 0.1f, 5000.5f));
  auto lvOddBack = Parse<CKVFrustum>(Text(lvOdd.get()).c_str());
  ASSERT_NE(lvOddBack, nullptr);
  EXPECT_EQ(Bytes(lvOddBack.get()), Bytes(lvOdd.get()));
  for (const char* sz : {"[-1,  1, 1, -1, 1, 1000]", "[-1, 1, 1, -1, 1, 1000", "[-1, 1, 1, -1, 1, 1000] x",
                         "[-1, 1, 1, -1, 1]"}) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    EXPECT_EQ(Parse<CKVFrustum>(sz), nullptr);
    EXPECT_TRUE(capture.Contains(std::string("'") + sz + "' is not a valid string for a Frustum"));
  }
}

TEST_F(ColorFrustumTest, FrustumConstructorEqualityHashAndStream) {
  auto lvMade = CKVFrustum::Constructor(
      m_pPool, Type<CKVFrustum>(), Args({Int(-2).get(), Int(2).get(), Int(1).get(), Int(-1).get(), Int(1).get(), Int(50).get()}));
  EXPECT_EQ(Text(lvMade.get()), "[-2, 2, 1, -1, 1, 50]");
  EXPECT_TRUE(IsNotImplemented(CKVFrustum::Constructor(m_pPool, Type<CKVFrustum>(),
                                                       Args({Int(1).get(), Int(1).get(), Int(1).get(), Int(1).get(), Int(1).get()}))
                                   .get()));
  auto lvPlusZero = CKVFrustum::Create(m_pPool, CFrustum(0.0f, 1, 1, -1, 1, 10));
  auto lvMinusZero = CKVFrustum::Create(m_pPool, CFrustum(-0.0f, 1, 1, -1, 1, 10));
  EXPECT_TRUE(lvPlusZero->Equals(lvMinusZero.get()));
  EXPECT_NE(lvPlusZero->GetHashCode(), lvMinusZero->GetHashCode());
  EXPECT_EQ(Bytes(CKVFrustum::Create(m_pPool).get()),
            HexBytes({0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0xBF,
                      0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x7A, 0x44}));
}

}  // namespace
}  // namespace zt::test
