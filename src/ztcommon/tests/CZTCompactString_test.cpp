#include "ztcommon/CZTCompactString.h"

#include <gtest/gtest.h>

#include <string>

namespace {
const char* const kNull = nullptr;
}

TEST(CompactString, EmptyStringsHoldNoBlock) {
  CZTCompactString strDefault;
  EXPECT_STREQ(strDefault.GetText(), "");
  EXPECT_TRUE(strDefault.IsEmpty());

  CZTCompactString str("abc");
  str.Assign("");
  EXPECT_TRUE(str.IsEmpty());
  EXPECT_TRUE(str == "");
  EXPECT_TRUE(str == kNull);

  str.Assign("abc");
  str.Assign(nullptr);
  EXPECT_TRUE(str == kNull);
  str.Assign("abc");
  str.Assign("abc", 0);
  EXPECT_TRUE(str.IsEmpty());
  // The leak checker sees any block these left behind.
}

TEST(CompactString, AssignCopiesTheGivenLength) {
  const struct {
    const char* szText;
    int32_t nLength;
    const char* szExpected;
  } cases[] = {{"abcdef", 3, "abc"}, {"abcdef", -1, "abcdef"}, {"abcdef", 6, "abcdef"},
               // A length beyond the terminating zero stops at it.
               {"ab", 50, "ab"}, {"a\0bc", 4, "a"}};
  for (const auto& c : cases) {
    CZTCompactString str("old text");
    str.Assign(c.szText, c.nLength);
    EXPECT_STREQ(str.GetText(), c.szExpected) << c.szText << " " << c.nLength;
  }
}

TEST(CompactString, EqualityTreatsEmptyAndNullAlike) {
  const CZTCompactString strEmpty;
  const CZTCompactString strAbc("abc");
  const struct {
    const CZTCompactString& rCompact;
    const char* s;
    bool bEqual;
  } cases[] = {{strEmpty, kNull, true},  {strEmpty, "", true},     {strEmpty, "a", false},
               {strAbc, kNull, false},   {strAbc, "", false},      {strAbc, "abc", true},
               {strAbc, "abcd", false},  {strAbc, "ab", false},    {strAbc, "abd", false}};
  for (const auto& c : cases) {
    const std::string strCase = std::string(c.rCompact.GetText()) + " vs " + (c.s ? c.s : "(null)");
    EXPECT_EQ(c.rCompact == c.s, c.bEqual) << strCase;
    EXPECT_EQ(c.s == c.rCompact, c.bEqual) << strCase;
    EXPECT_EQ(c.rCompact != c.s, !c.bEqual) << strCase;
    EXPECT_EQ(c.s != c.rCompact, !c.bEqual) << strCase;
  }
  EXPECT_TRUE(strEmpty == CZTCompactString(""));
  EXPECT_TRUE(strAbc == CZTCompactString("abc"));
  EXPECT_TRUE(strAbc != CZTCompactString("abC"));
  EXPECT_TRUE(strAbc != strEmpty);
  EXPECT_TRUE(strEmpty != strAbc);
}

TEST(CompactString, CopiesOwnTheirText) {
  CZTCompactString strA("first");
  CZTCompactString strB(strA);
  EXPECT_NE(strA.GetText(), strB.GetText());
  strA.Assign("changed");
  EXPECT_STREQ(strB.GetText(), "first");

  strB = strA;
  EXPECT_STREQ(strB.GetText(), "changed");
  // Self-assignment keeps the text (through a reference: clang warns on a plain one).
  const CZTCompactString& rSelf = strB;
  strB = rSelf;
  EXPECT_STREQ(strB.GetText(), "changed");
  // Assigning a part of its own text.
  strB.Assign(strB.GetText() + 2);
  EXPECT_STREQ(strB.GetText(), "anged");

  const CZTCompactString strEmpty;
  CZTCompactString strFromEmpty(strEmpty);
  EXPECT_TRUE(strFromEmpty.IsEmpty());
}

TEST(CompactString, LongTextsAreHeldWhole) {
  const std::string strLong(1000, 'q');
  CZTCompactString str(strLong.c_str());
  EXPECT_EQ(std::string(str.GetText()), strLong);
  str.Assign("short");
  EXPECT_STREQ(str.GetText(), "short");
}
