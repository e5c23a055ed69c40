#include "ztcommon/CZTString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utf8.h>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;

namespace {
CZTString FromBytes(const std::string& strBytes) {
  return CZTString::FromUTF8(strBytes.data(), static_cast<int>(strBytes.size()));
}
}  // namespace

TEST(StringFromUTF8, KeepsTheValidPrefixOfMalformedInput) {
  const struct {
    const char* szName;
    std::string strBytes;
    std::string strExpected;
  } cases[] = {
      {"stray byte", std::string("ab\xFF" "cd"), "ab"},
      {"overlong", std::string("x\xC0\x80y"), "x"},
      {"surrogate code point", std::string("ok\xED\xA0\x80"), "ok"},
      {"above U+10FFFF", std::string("\xF4\x90\x80\x80"), ""},
      {"lone continuation", std::string("a\x80"), "a"},
      {"truncated at the end", std::string("\xC3\xA9\xE2\x82"), "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    EXPECT_EQ(FromBytes(c.strBytes).ToStd(), c.strExpected) << c.szName;
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u) << c.szName;
    EXPECT_EQ(records[0].strText, "Invalid UTF-8 encoding detected.");
    EXPECT_EQ(records[0].strSource, "ZT Common");
    EXPECT_EQ(records[0].nLevel, 1);
    EXPECT_EQ(records[0].strFunction, "CZTString::FromUTF8");
    EXPECT_EQ(records[0].strFile, "CZTString");
  }
}

TEST(StringFromUTF8, ValidInputIsCopiedWhole) {
  LogCapture capture;
  const std::string strValid = "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC";
  EXPECT_EQ(FromBytes(strValid).ToStd(), strValid);
  // Only the counted bytes are looked at: a following invalid byte is not read.
  EXPECT_EQ(CZTString::FromUTF8("ab\xFF", 2), "ab");
  EXPECT_TRUE(capture.Texts().empty());
}

TEST(StringFromUTF8, NullAndEmptyInputAreReported) {
  LogCapture capture;
  EXPECT_EQ(CZTString::FromUTF8(nullptr, 5), "");
  EXPECT_EQ(CZTString::FromUTF8("abc", 0), "");
  EXPECT_EQ(CZTString::FromUTF8("abc", -3), "");
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"CZTString::FromUTF8 - Handed in NULL UTF8 string",
                                                        "CZTString::FromUTF8 - Tried to convert an empty string.",
                                                        "CZTString::FromUTF8 - Tried to convert an empty string."}));
}

TEST(StringUTF16, FourByteCodePointRoundTripsThroughASurrogatePair) {
  const CZTString strGrin("\xF0\x9F\x98\x80");
  CZTString::ToUCS2 wide(strGrin);
  ASSERT_EQ(wide.Length(), 2u);
  EXPECT_EQ(wide.Get()[0], 0xD83D);
  EXPECT_EQ(wide.Get()[1], 0xDE00);
  EXPECT_EQ(wide.Get()[2], 0);
  EXPECT_EQ(CZTString::FromUCS2(wide.Get()), strGrin);

  const std::u16string strWide = zt_UTF8ToWide(strGrin);
  EXPECT_EQ(strWide, u"\U0001F600");
  EXPECT_EQ(CZTString::FromWide(strWide), strGrin);

  char16_t* pArray = CZTString::ToUCS2Array("a\xC3\xA9");
  EXPECT_EQ(std::u16string(pArray), u"a\u00E9");
  delete[] pArray;
}

TEST(StringUTF16, UnpairedSurrogatesThrowToTheCaller) {
  const char16_t aLoneHigh[] = {u'a', 0xD83D, 0};
  const char16_t aHighThenLetter[] = {0xD83D, u'a', 0};
  const char16_t aLoneLow[] = {0xDE00, u'a', 0};
  EXPECT_THROW(CZTString::FromUCS2(aLoneHigh), utf8::invalid_utf16);
  EXPECT_THROW(CZTString::FromUCS2(aHighThenLetter), utf8::invalid_utf16);
  EXPECT_THROW(CZTString::FromUCS2(aLoneLow), utf8::invalid_utf16);
}

TEST(StringUTF16, InvalidUTF8IsConvertedUpToTheFault) {
  const CZTString strBad("ab\xFF" "cd");
  {
    LogCapture capture;
    CZTString::ToUCS2 wide(strBad);
    EXPECT_EQ(std::u16string(wide.Get()), u"ab");
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].strText, "Couldn't convert entire string");
    EXPECT_EQ(records[0].strFunction, "CZTString::ToUCS2::ToUCS2");
  }
  testing::internal::CaptureStdout();
  const std::u16string strWide = zt_UTF8ToWide(strBad);
  char16_t* pArray = CZTString::ToUCS2Array(strBad);
  const std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(strWide, u"ab");
  EXPECT_EQ(std::u16string(pArray), u"ab");
  delete[] pArray;
  EXPECT_EQ(strOut, "Couldn't convert string.\nCouldn't convert string.\n");
}

TEST(StringUTF16, SetFromUCS2TakesOnlyTheCountedUnits) {
  const char16_t aUnits[] = {u'h', u'\u00E9', u'l', u'l', u'o'};  // no terminating zero
  CZTString str("previous");
  str.SetFromUCS2(aUnits, 2);
  EXPECT_EQ(str, "h\xC3\xA9");
  str.SetFromUCS2(aUnits, 0);
  EXPECT_EQ(str, "");
}

TEST(StringNullInput, PrintsAndYieldsEmpty) {
  testing::internal::CaptureStdout();
  const CZTString strUCS2 = CZTString::FromUCS2(nullptr);
  CZTString strAscii("previous");
  CZTString::FromAscii(strAscii, nullptr);
  const CZTString strAscii2 = CZTString::FromAscii(nullptr);
  const std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(strUCS2, "");
  EXPECT_EQ(strAscii, "");
  EXPECT_EQ(strAscii2, "");
  EXPECT_NE(strOut.find("FromUCS2 - Handed in NULL ASCII string"), std::string::npos);
  EXPECT_NE(strOut.find("FromAscii - Handed in NULL ASCII string"), std::string::npos);
  // Bytes are copied as they are, without validation.
  EXPECT_EQ(CZTString::FromAscii("a\xFF"), "a\xFF");
}

TEST(StringPrintf, FormatsAndCutsAt2047Characters) {
  EXPECT_EQ(StringPrintf("%s-%d-%05.1f", "x", -3, 2.25), "x--3-002.2");
  const std::string strLong(5000, 'y');
  const CZTString str = StringPrintf("%s", strLong.c_str());
  EXPECT_EQ(str.size(), 2047u);
  EXPECT_EQ(str.ToStd(), strLong.substr(0, 2047));
}

TEST(FormatByteSize, PicksTheUnitBySize) {
  const struct {
    uint64_t nBytes;
    const char* szText;
  } cases[] = {{0, "0B"},          {1023, "1023B"},          {1024, "1.00KB"},    {1536, "1.50KB"},
               {1048575, "1024.00KB"}, {1048576, "1.00MB"}, {1073741823, "1024.00MB"},
               {1073741824, "1.00GB"}, {3221225472ULL, "3.00GB"}, {1099511627776ULL, "1024.00GB"}};
  for (const auto& c : cases) EXPECT_EQ(zt_FormatByteSize(c.nBytes), c.szText) << c.nBytes;
}

TEST(TempCString, OwnsATerminatedCopyOfAllBytes) {
  CZTString str("ab");
  str.push_back('\0');
  str += "cd";
  CTempCString temp(str);
  EXPECT_EQ(std::memcmp(temp.Get(), "ab\0cd", 6), 0);
  str[0] = 'z';
  EXPECT_EQ(temp.Get()[0], 'a');
}

TEST(StringHeap, LongStringsSurviveCopyAndGrowth) {
  CZTString str;
  for (int i = 0; i < 500; ++i) str += StringPrintf("%03d,", i);
  CZTString strCopy = str;
  EXPECT_EQ(strCopy.size(), 2000u);
  EXPECT_EQ(strCopy.substr(1996), "499,");
  EXPECT_EQ(strCopy, str);
}
