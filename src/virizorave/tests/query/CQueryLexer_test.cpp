// The lexer of the query and script language, over real pools, string values and source lists.
#include "virizorave/query/CQueryLexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/core/CKVNull.h"
#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/values/CKVColor.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"

namespace zt::test {
namespace {

// An object description as documents embed it among script text: any value of the built-in
// "BlueprintObject" type or a type derived from it.
class TBlueprint : public CTmplTypedValue<TBlueprint, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TBlueprint> s_typeData("testBlueprint",
                                                      CKeltorPool::FindBuiltinTypeRecord("BlueprintObject"));
    return &s_typeData;
  }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
};

using Kinds = std::vector<int32_t>;

class CQueryLexerTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<TBlueprint>(); }

  // Sources: strings, or the values given.
  KeltorValuePtr Sources(const std::vector<KeltorValuePtr>& vecSources) {
    KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pPool);
    for (const KeltorValuePtr& lvSource : vecSources) EXPECT_TRUE(lvList->AppendListItemImpl(lvSource.get()));
    return lvList->GetIteratorImpl();
  }
  KeltorValuePtr Str(const std::string& str) {
    return m_pPool->GetString(CKeltorStringKey(str.data(), static_cast<int32_t>(str.size())));
  }
  std::vector<CQueryToken> Lex(const std::vector<KeltorValuePtr>& vecSources) {
    return LexIn(vecSources, CParseContext(m_pPool));
  }
  std::vector<CQueryToken> LexIn(const std::vector<KeltorValuePtr>& vecSources, const CParseContext& rContext) {
    std::vector<CQueryToken> listTokens;
    EXPECT_TRUE(CQueryLexer::Tokenize(Sources(vecSources).get(), rContext, listTokens));
    return listTokens;
  }
  std::vector<CQueryToken> Lex(const std::string& strText) { return Lex({Str(strText)}); }

  static Kinds KindsOf(const std::vector<CQueryToken>& listTokens) {
    Kinds vecKinds;
    for (const CQueryToken& rToken : listTokens) vecKinds.push_back(rToken.GetType());
    return vecKinds;
  }
  static std::string Text(const CQueryToken& rToken) {
    const CKVString* lvString = KeltorCast<CKVString>(rToken.GetValue().get());
    return lvString ? std::string(lvString->GetChars(), static_cast<std::size_t>(lvString->GetLength()))
                    : "<no string>";
  }
};

// The kinds of whole texts: operators by symbol and by word, numbers and their suffixes, words,
// comments and the errors that lexing survives.
TEST_F(CQueryLexerTest, TextsGiveTheirTokenKinds) {
  enum : int32_t { ERR = 0, END = 1, NL = 2, COMMENT = 4, ID = 5, SELF = 6, LIT = 7 };
  const struct {
    const char* szText;
    Kinds vecKinds;
  } s_arrCases[] = {
      {"a<=b", {5, 35, 5, 1}},
      {"a < = b", {5, 34, 19, 5, 1}},
      {"x LTE 3", {ID, 35, LIT, END}},
      {"x <= 3", {ID, 35, LIT, END}},
      {"x lte 3", {ID, ID, LIT, END}},
      {"a and b or c lt d", {ID, ID, ID, ID, ID, ID, ID, END}},
      {"AND OR GT GTE LT LTE", {29, 30, 36, 37, 34, 35, END}},
      {"&& || == != ! < > <= >= =", {29, 30, 31, 33, 32, 34, 36, 35, 37, 19, END}},
      {"%()*+,-:?[]{}/", {42, 20, 21, 40, 38, 27, 39, 28, 8, 22, 23, 24, 25, 41, END}},
      {"let find filter map sortAscending sortDescending if switch case default",
       {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, END}},
      {"self null true false", {SELF, LIT, LIT, LIT, END}},
      {"a_1b2 x", {ID, ID, END}},
      {"", {END}},
      {" \t\r\n", {NL, END}},
      // Numbers.
      {"12i64", {LIT, END}},
      {"12i6x", {LIT, ID, END}},
      {"12i", {LIT, ID, END}},
      {"12i6", {LIT, ID, END}},
      {".5", {LIT, END}},
      {"a.b", {ID, 26, ID, END}},
      {"a.", {ID, 26, END}},
      {"1.", {ERR, END}},
      {"1.x", {ERR, END}},
      {"1e3", {LIT, ID, END}},
      {"1.5e+3", {LIT, END}},
      {"1.5E3", {LIT, END}},
      {"1.5e-3x", {LIT, ID, END}},
      {"1.5e", {ERR, END}},
      {"1.5ex", {ERR, END}},
      {"1.5e+", {ERR, END}},
      {"#ff00ff", {LIT, END}},
      {"#ff00ffz", {LIT, ID, END}},
      {"#", {ERR, END}},
      // Strings.
      {"'it\\'s'", {LIT, END}},
      {"\"it's\"", {LIT, END}},
      {"\"a\\tb\"", {ERR, ID, ERR, END}},
      {"\"open", {ERR, END}},
      {"'open", {ERR, END}},
      {"\"ends in escape\\", {ERR, END}},
      // A lone last character of a pair.
      {"a!", {ID, 32, END}},
      {"a<", {ID, 34, END}},
      {"a=", {ID, 19, END}},
      {"a>", {ID, 36, END}},
      {"a/", {ID, 41, END}},
      // Comments.
      {"// note\nx", {COMMENT, NL, ID, END}},
      {"a // last line", {ID, COMMENT, END}},
      // Errors, each followed by the rest of the text.
      {"&", {ERR, END}},
      {"&a", {ERR, ID, END}},
      {"|a", {ERR, ID, END}},
      {"$a", {ERR, ID, END}},
      {"_x", {ERR, ID, END}},
      {"\x80y", {ERR, ID, END}},
      {"a;b@c\\d~e^f", {ID, ERR, ID, ERR, ID, ERR, ID, ERR, ID, ERR, ID, END}},
  };
  for (const auto& rCase : s_arrCases) {
    EXPECT_EQ(KindsOf(Lex(rCase.szText)), rCase.vecKinds) << "text: " << rCase.szText;
  }
}

TEST_F(CQueryLexerTest, LiteralsCarryTheirValues) {
  const std::vector<CQueryToken> listInt64 = Lex("12i64");
  ASSERT_NE(KeltorCast<CKVInt64>(listInt64[0].GetValue().get()), nullptr);
  EXPECT_EQ(KeltorCast<CKVInt64>(listInt64[0].GetValue().get())->GetValue(), 12);

  const std::vector<CQueryToken> listInt = Lex("12i6x 7");
  ASSERT_NE(KeltorCast<CKVInt>(listInt[0].GetValue().get()), nullptr);
  EXPECT_EQ(KeltorCast<CKVInt>(listInt[0].GetValue().get())->GetValue(), 12);
  EXPECT_EQ(Text(listInt[1]), "i6x");
  EXPECT_EQ(KeltorCast<CKVInt>(listInt[2].GetValue().get())->GetValue(), 7);

  const std::vector<CQueryToken> listExponent = Lex("1e3");
  EXPECT_EQ(KeltorCast<CKVInt>(listExponent[0].GetValue().get())->GetValue(), 1);
  EXPECT_EQ(Text(listExponent[1]), "e3");

  const struct {
    const char* szText;
    float fValue;
  } s_arrFloats[] = {{".5", 0.5f}, {"1.5e+3", 1500.0f}, {"1.5E3", 1500.0f}, {"2.5e-1", 0.25f}, {"3.25", 3.25f}};
  for (const auto& rCase : s_arrFloats) {
    const std::vector<CQueryToken> listTokens = Lex(rCase.szText);
    const CKVFloat* lvFloat = KeltorCast<CKVFloat>(listTokens[0].GetValue().get());
    ASSERT_NE(lvFloat, nullptr) << rCase.szText;
    EXPECT_EQ(lvFloat->GetValue(), rCase.fValue) << rCase.szText;
  }

  const std::vector<CQueryToken> listColor = Lex("#ff8000");
  ASSERT_NE(KeltorCast<CKVColor>(listColor[0].GetValue().get()), nullptr);
  EXPECT_TRUE(
      listColor[0].GetValue()->Equals(m_pPool->GetRegisteredType<CKVColor>()
                                          ->FromValueString(CParseContext(m_pPool), m_pPool->GetString("#ff8000").get())
                                          .get()));

  const std::vector<CQueryToken> listWords = Lex("self null true false");
  EXPECT_EQ(Text(listWords[0]), "self");
  EXPECT_EQ(listWords[1].GetValue().get(), m_pPool->GetNull());
  EXPECT_EQ(listWords[2].GetValue().get(), m_pPool->GetTrue());
  EXPECT_EQ(listWords[3].GetValue().get(), m_pPool->GetFalse());

  // Keyword and operator tokens carry nothing; identifiers carry their names.
  const std::vector<CQueryToken> listBare = Lex("let x AND <=");
  EXPECT_EQ(listBare[0].GetValue(), nullptr);
  EXPECT_EQ(Text(listBare[1]), "x");
  EXPECT_EQ(listBare[2].GetValue(), nullptr);
  EXPECT_EQ(listBare[3].GetValue(), nullptr);
}

TEST_F(CQueryLexerTest, StringsAndCommentsCarryTheirText) {
  const std::vector<CQueryToken> listQuoted = Lex("'it\\'s' \"it's\"");
  EXPECT_EQ(Text(listQuoted[0]), "it's");
  // Interned: the same text is the same value.
  EXPECT_EQ(listQuoted[0].GetValue().get(), listQuoted[1].GetValue().get());

  EXPECT_EQ(Text(Lex("\"a\\nb\\\\c\\\"d\\'e\"")[0]), "a\nb\\c\"d'e");
  EXPECT_EQ(Text(Lex("'multi\nline \"x\"'")[0]), "multi\nline \"x\"");
  EXPECT_EQ(Text(Lex("\"\"")[0]), "");

  const std::vector<CQueryToken> listComment = Lex("// note\nx");
  EXPECT_EQ(Text(listComment[0]), " note");
  EXPECT_EQ(Text(Lex("a //tail")[1]), "tail");
}

TEST_F(CQueryLexerTest, ErrorTokensCarryTheirMessages) {
  char szColorError[160];
  std::snprintf(szColorError, sizeof(szColorError),
                "Failed to convert token value '#' into a keltor value of type 0x%08X Color",
                static_cast<unsigned>(CKVColor::GetStaticTypeData()->GetIndex()));
  const struct {
    const char* szText;
    std::string strMessage;
  } s_arrCases[] = {
      {"1.x", "Found character 'x' after decimal place.  Expected digit."},
      // At the end of the text the character is written as \0 so that the message stays whole.
      {"1.", "Found character '\\0' after decimal place.  Expected digit."},
      {"1.5ex", "Found character 'x' after exponent marker.  Expected digit or sign."},
      {"1.5e+", "Found character '\\0' after exponent sign.  Expected digit."},
      {"\"open", "Never found end of double quoted string."},
      {"'open", "Never found end of single quoted string."},
      {"\"a\\tb\"", "Invalid escaped 't' in double-quoted string"},
      {"'a\\tb'", "Invalid escaped 't' in single-quoted string"},
      {"&", "& must be followed by a second &"},
      {"|", "| must be followed by a second |"},
      {"$", "Invalid character '$'"},
      {"_x", "Invalid character '_'"},
      {"\x80", "Invalid character '\x80'"},
      {"#", szColorError},
  };
  for (const auto& rCase : s_arrCases) {
    const std::vector<CQueryToken> listTokens = Lex(rCase.szText);
    ASSERT_EQ(listTokens[0].GetType(), CQueryToken::TOKEN_TYPE_ERROR) << rCase.szText;
    EXPECT_EQ(Text(listTokens[0]), rCase.strMessage) << rCase.szText;
  }
}

// A token is positioned where the lexer began looking for it: after the previous token, before
// the blanks in front of its own first character; line, column and offset run on across sources.
TEST_F(CQueryLexerTest, TokensArePositionedWhereTheLexerBeganLooking) {
  CParseContext objContext(m_pPool);
  objContext.m_lvResourceName = m_pPool->GetString("script.xml");
  objContext.m_nLine = 10;
  objContext.m_nColumn = 5;
  const std::vector<CQueryToken> listTokens = LexIn({Str("  a\n bc"), Str(" 12i6x")}, objContext);
  const struct {
    int32_t eType, nLine, nColumn, nOffset;
  } s_arrExpected[] = {
      {CQueryToken::TOKEN_TYPE_IDENTIFIER, 10, 5, 0},  {CQueryToken::TOKEN_TYPE_NEWLINE, 10, 8, 3},
      {CQueryToken::TOKEN_TYPE_IDENTIFIER, 11, 1, 4},  {CQueryToken::TOKEN_TYPE_LITERAL, 11, 4, 7},
      {CQueryToken::TOKEN_TYPE_IDENTIFIER, 11, 7, 10}, {CQueryToken::TOKEN_TYPE_END_OF_INPUT, 11, 10, 13},
  };
  ASSERT_EQ(listTokens.size(), std::size(s_arrExpected));
  for (std::size_t i = 0; i < listTokens.size(); ++i) {
    const CParseContext& rAt = listTokens[i].GetParseContext();
    EXPECT_EQ(listTokens[i].GetType(), s_arrExpected[i].eType) << i;
    EXPECT_EQ(rAt.m_nLine, s_arrExpected[i].nLine) << i;
    EXPECT_EQ(rAt.m_nColumn, s_arrExpected[i].nColumn) << i;
    EXPECT_EQ(rAt.m_nCharOffset, s_arrExpected[i].nOffset) << i;
    EXPECT_EQ(rAt.m_lvResourceName.get(), objContext.m_lvResourceName.get()) << i;
    EXPECT_EQ(rAt.m_pPool, m_pPool) << i;
  }
  EXPECT_EQ(Text(listTokens[4]), "i6x");

  const CQueryToken objDefault;
  EXPECT_EQ(objDefault.GetType(), CQueryToken::TOKEN_TYPE_ERROR);
  EXPECT_EQ(objDefault.GetParseContext().m_pPool, nullptr);
  EXPECT_EQ(objDefault.GetParseContext().m_nLine, 1);
  EXPECT_EQ(objDefault.GetParseContext().m_nColumn, 1);
  EXPECT_EQ(objDefault.GetParseContext().m_nCharOffset, 0);
}

// Each string source is lexed on its own: no token runs on into the next source.
TEST_F(CQueryLexerTest, SourcesAreStringsAndObjectDescriptions) {
  KeltorPtr<TBlueprint> lvBlueprint = m_pPool->CreateValue<TBlueprint>();
  ASSERT_NE(lvBlueprint, nullptr);
  const std::vector<CQueryToken> listTokens = Lex({Str("x \"a\""), lvBlueprint, Str("\"b\"")});
  EXPECT_EQ(KindsOf(listTokens), (Kinds{5, 7, 3, 7, 1}));
  EXPECT_EQ(listTokens[2].GetValue().get(), lvBlueprint.get());
  EXPECT_EQ(Text(listTokens[1]), "a");
  EXPECT_EQ(Text(listTokens[3]), "b");

  EXPECT_EQ(KindsOf(Lex({Str("ab"), Str("cd")})), (Kinds{5, 5, 1}));
  EXPECT_EQ(KindsOf(Lex({Str(""), Str(""), Str("a")})), (Kinds{5, 1}));
  EXPECT_EQ(KindsOf(Lex({Str("\"a"), Str("b\"")})), (Kinds{0, 5, 0, 1}));
  EXPECT_EQ(KindsOf(Lex({Str("// c"), Str("x")})), (Kinds{4, 5, 1}));
  EXPECT_EQ(KindsOf(Lex(std::vector<KeltorValuePtr>{})), (Kinds{1}));

  KeltorPtr<CKVInt> lvNumber = CKVInt::Create(m_pPool, 5000);
  const std::vector<CQueryToken> listNumber = Lex({Str("a"), lvNumber, Str("b")});
  EXPECT_EQ(KindsOf(listNumber), (Kinds{5, 0, 5, 1}));
  EXPECT_EQ(Text(listNumber[1]),
            std::string("Invalid source object ") + CKeltorValue::SafeToDebugString(lvNumber.get()).c_str());
}

TEST_F(CQueryLexerTest, MissingIteratorOrPoolIsReported) {
  {
    LogCapture capture;
    std::vector<CQueryToken> listTokens;
    EXPECT_FALSE(CQueryLexer::Tokenize(nullptr, CParseContext(m_pPool), listTokens));
    EXPECT_TRUE(listTokens.empty());
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].strSource, "Verification");
    EXPECT_EQ(capture.Records()[0].strText, "Handed in NULL kvIterSources");
  }
  {
    // A value that is no iterator gives no source: the input ends there.
    LogCapture capture;
    KeltorPtr<CKVInt> lvNotIterator = CKVInt::Create(m_pPool, 1);
    std::vector<CQueryToken> listTokens;
    EXPECT_TRUE(CQueryLexer::Tokenize(lvNotIterator.get(), CParseContext(m_pPool), listTokens));
    EXPECT_EQ(KindsOf(listTokens), (Kinds{1}));
    EXPECT_TRUE(capture.Contains("kvSource is NULL"));
  }
  {
    // Without a pool no value can be made: the token is an error without a message value.
    LogCapture capture;
    const std::vector<CQueryToken> listTokens = LexIn({Str("1 +")}, CParseContext());
    EXPECT_EQ(KindsOf(listTokens), (Kinds{0, 38, 1}));
    EXPECT_EQ(listTokens[0].GetValue(), nullptr);
    char szExpected[200];
    std::snprintf(szExpected, sizeof(szExpected),
                  "No Pool to create wrapper for message: Context had NULL pool while converting token value '1' into "
                  "a keltor value of type 0x%08X int",
                  static_cast<unsigned>(CKVInt::GetStaticTypeData()->GetIndex()));
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
    EXPECT_EQ(capture.Records()[0].nLevel, ZT_LOG_ERROR);
    EXPECT_EQ(capture.Records()[0].strText, szExpected);
  }
}

TEST_F(CQueryLexerTest, DumpsNameEachKind) {
  EXPECT_STREQ(CQueryToken::GetTypeName(0), "ERROR");
  EXPECT_STREQ(CQueryToken::GetTypeName(4), "IDENTIFIER");
  EXPECT_STREQ(CQueryToken::GetTypeName(5), "IDENTIFIER");
  EXPECT_STREQ(CQueryToken::GetTypeName(30), "OR");
  EXPECT_STREQ(CQueryToken::GetTypeName(42), "%");
  EXPECT_STREQ(CQueryToken::GetTypeName(43), "COUNT");
  EXPECT_STREQ(CQueryToken::GetTypeName(44), "<unknown>");
  EXPECT_STREQ(CQueryToken::GetTypeName(-1), "<unknown>");

  CParseContext objContext(m_pPool);
  objContext.m_lvResourceName = m_pPool->GetString("res");
  LogCapture capture;
  CQueryLexer::TestLexer(Sources({Str("x\n<=")}).get(), objContext);
  std::vector<std::string> vecLines;
  for (const LogRecord& rRecord : capture.Records()) {
    EXPECT_EQ(rRecord.strSource, "Virizorave");
    EXPECT_EQ(rRecord.nLevel, ZT_LOG_INFO);
    vecLines.push_back(rRecord.strText);
  }
  EXPECT_EQ(vecLines, (std::vector<std::string>{
                          " 5 IDENTIFIER           [String 'x'] from res(1:1)",
                          " 2 NEWLINE              NULL VALUE from res(1:2)",
                          "35 LTE                  NULL VALUE from res(2:1)",
                          " 1 END_OF_INPUT         NULL VALUE from res(2:3)",
                      }));

  // Below INFO nothing is written.
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_WARN);
  LogCapture quiet;
  CQueryLexer::TestLexer(Sources({Str("x")}).get(), objContext);
  EXPECT_TRUE(quiet.Records().empty());
}

}  // namespace
}  // namespace zt::test
