// Format-string values: filling through the "format" query as scripts call it, "varNames", the text
// and conversion forms, identity equality and the stream form, including streams that lie about
// their length.
#include <string>
#include <vector>

#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"

namespace zt::test {
namespace {

class FormatStringTest : public RecordsTest {
 protected:
  KeltorPtr<CKVFormatString> Fs(const char* szTemplate) const {
    KeltorPtr<CKeltorValue> lvValue = Parse<CKVFormatString>(szTemplate);
    return KeltorPtr<CKVFormatString>(KeltorCast<CKVFormatString>(lvValue.get()));
  }
  KeltorPtr<CKeltorValue> MapOf(std::initializer_list<std::pair<const char*, KeltorPtr<CKeltorValue>>> items) const {
    KeltorPtr<CKVMap> lvMap = CKVMap::Create(m_pPool);
    for (const auto& [szKey, lvValue] : items)
      EXPECT_TRUE(keltor::SetKeyedItem(lvMap.get(), Str(szKey).get(), lvValue.get()));
    return lvMap;
  }
  // fs.format(args) the way a script calls it: the member is read on the value, then called.
  KeltorPtr<CKeltorValue> Format(CKeltorValue* lvSelf, const std::vector<KeltorPtr<CKeltorValue>>& vecArgs) const {
    KeltorPtr<CKeltorValue> lvQuery = lvSelf->GetInstancePropValue(m_pPool->GetPropName("format").get());
    if (!lvQuery) return nullptr;
    CKeltorArray arrArgs(m_pPool, static_cast<int32_t>(vecArgs.size()));
    for (std::size_t i = 0; i < vecArgs.size(); ++i) arrArgs[static_cast<int32_t>(i)] = vecArgs[i];
    return keltor::Call(lvQuery.get(), nullptr, nullptr, arrArgs);
  }
  KeltorPtr<CKeltorValue> VarNames(CKeltorValue* lvSelf) const {
    return lvSelf->GetInstancePropValue(m_pPool->GetPropName("varNames").get());
  }
  std::vector<uint8_t> Written(CKeltorValue* lvValue, bool bExpectOk = true) const {
    CKeltorStream_Write stream(m_pPool);
    EXPECT_EQ(keltor::ApplyStream(lvValue, stream), bExpectOk);
    return stream.GetBytes();
  }
  bool ReadInto(CKeltorValue* lvValue, std::vector<uint8_t> vecBytes) const {
    CKeltorStream_Read stream(m_pPool, std::move(vecBytes));
    return keltor::ApplyStream(lvValue, stream);
  }
};

TEST_F(FormatStringTest, FillsAndRefusesAsScriptsCallIt) {
  const char* const kTurn = "Turn @turn@ of @maxturns@";
  const char* const kHello = "Hello @who@";
  auto lvTuple = CKVTuple::Create(m_pPool, 1);
  const std::string strTuple = Describe(lvTuple.get());
  struct Case {
    const char* szName;
    const char* szTemplate;
    std::vector<KeltorPtr<CKeltorValue>> vecArgs;
    std::string strExpected;  // result's debug text or error message
    std::string strLogged;    // a line the call must log, if any
  };
  const Case arrCases[] = {
      {"pairs, integers as text", kTurn, {Str("turn"), Int(3), Str("maxturns"), Int(10)}, "[String 'Turn 3 of 10']", ""},
      {"map", kTurn, {MapOf({{"turn", Int(3)}, {"maxturns", Int(10)}})}, "[String 'Turn 3 of 10']", ""},
      {"hello by pairs", kHello, {Str("who"), Str("World")}, "[String 'Hello World']", ""},
      {"hello by map", kHello, {MapOf({{"who", Str("World")}})}, "[String 'Hello World']", ""},
      {"unused variables ignored", kHello, {Str("who"), Str("you"), Str("extra"), Float(1.5f)}, "[String 'Hello you']",
       ""},
      {"integer name", "@1@ and @2@", {Int(2), Str("b"), Int(1), Str("a")}, "[String 'a and b']", ""},
      {"no variables, no args", "Mail @@ home", {}, "[String 'Mail @ home']", ""},
      {"empty map", "plain", {MapOf({})}, "[String 'plain']", ""},
      {"missing variable", kTurn, {}, "<null>",
       "Call lpObjFormatString->BuildFormattedString(objVars, strOutput) failed"},
      {"missing in map", kTurn, {MapOf({{"turn", Int(3)}})}, "<null>", "Variables didn't have value for variable \"maxturns\""},
      {"odd count", kHello, {Str("who"), Str("World"), Str("extra")}, "[NotImplemented]",
       "usage: fs.format(map) or fs.format(name1, value1, ..., nameN, valueN).  Called on [FormatString 'Hello @who@'] "
       "with 3 args."},
      {"name given twice", kHello, {Str("who"), Str("A"), Str("who"), Str("B")}, "<null>",
       "Call objVars.AddValue(lvNameString->CStr(), lvValueString->CStr()) failed"},
      {"one argument not a map", kHello, {Int(5)},
       "format takes 1 map argument.  Called on [FormatString 'Hello @who@'] with [int 5] as an arg", ""},
      {"name without text form", kHello, {lvTuple, Str("x")}, "Cannot convert arg name " + strTuple + " to a string.", ""},
      {"value without text form", kHello, {Str("who"), lvTuple}, "Cannot convert arg value " + strTuple + " to a string.",
       ""},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szName);
    auto lvFs = Fs(c.szTemplate);
    ASSERT_TRUE(lvFs);
    LogCapture capture;
    EXPECT_EQ(Describe(Format(lvFs.get(), c.vecArgs).get()), c.strExpected);
    if (!c.strLogged.empty()) {
      EXPECT_TRUE(capture.Contains(c.strLogged));
    }
  }
}

TEST_F(FormatStringTest, FormatNeedsAFilledFormatStringAsSelf) {
  EXPECT_EQ(Describe(CKVFormatString_BuiltinQuery_format(m_pPool, nullptr, Args({})).get()),
            "format must be called as bound query");
  EXPECT_EQ(Describe(CKVFormatString_BuiltinQuery_format(m_pPool, Int(1).get(), Args({})).get()),
            "format can only be called on FormatStrings.  Called on [int 1] instead");
  LogCapture capture;
  EXPECT_EQ(CKVFormatString_BuiltinQuery_format(m_pPool, CKVFormatString::Create(m_pPool).get(), Args({})), nullptr);
  EXPECT_TRUE(capture.Contains("lpObjFormatString is NULL"));
  EXPECT_EQ(CKVFormatString_BuiltinQuery_format(nullptr, Fs("x").get(), Args({})), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL lpObjPool"));
}

TEST_F(FormatStringTest, FillKeepsZeroBytesOfValues) {
  auto lvValue = m_pPool->GetString(CKeltorStringKey("A\0B", 3));
  auto lvResult = Format(Fs("<@v@>").get(), {Str("v"), lvValue});
  auto* lvString = KeltorCast<CKVString>(lvResult.get());
  ASSERT_TRUE(lvString) << Describe(lvResult.get());
  EXPECT_EQ(std::string(lvString->GetChars(), lvString->GetLength()), std::string("<A\0B>", 5));
}

// 50 000 uses of a 50 000-byte value would be 2.5 GB: refused before anything is built.
TEST_F(FormatStringTest, FillBeyondTheStringLimitIsRefusedUpFront) {
  std::string strTemplate;
  for (int i = 0; i < 50000; ++i) strTemplate += "@a@";
  auto lvFs = Fs(strTemplate.c_str());
  const std::string strLong(50000, 'x');
  auto lvResult = Format(lvFs.get(), {Str("a"), Str(strLong.c_str())});
  EXPECT_EQ(Describe(lvResult.get()).substr(0, 200),
            "Filling the format string exceeds the string length limit of 2147483646 bytes.");
  // Just under the limit per use still fills.
  EXPECT_EQ(Describe(Format(Fs("@a@@a@").get(), {Str("a"), Str("xyz")}).get()), "[String 'xyzxyz']");
}

TEST_F(FormatStringTest, VarNamesInTemplateOrder) {
  auto lvNames = VarNames(Fs("Turn @turn@ of @maxturns@").get());
  auto* lvTuple = KeltorCast<CKVTuple>(lvNames.get());
  ASSERT_TRUE(lvTuple) << Describe(lvNames.get());
  ASSERT_EQ(lvTuple->GetNumValues(), 2);
  // Interned: the very strings the pool hands out for these texts.
  EXPECT_EQ(keltor::GetIndexedValue(lvTuple, 0).get(), Str("turn").get());
  EXPECT_EQ(keltor::GetIndexedValue(lvTuple, 1).get(), Str("maxturns").get());
  auto lvNone = VarNames(Fs("no @@ variables").get());
  ASSERT_TRUE(KeltorCast<CKVTuple>(lvNone.get()));
  EXPECT_EQ(KeltorCast<CKVTuple>(lvNone.get())->GetNumValues(), 0);

  LogCapture capture;
  EXPECT_TRUE(IsNotImplemented(CKVFormatString_BuiltinProp_varNames(m_pPool, Int(1).get()).get()));
  EXPECT_TRUE(capture.Contains("Only valid on FormatStrings."));
  EXPECT_TRUE(IsNotImplemented(CKVFormatString_BuiltinProp_varNames(m_pPool, nullptr).get()));
  EXPECT_EQ(CKVFormatString_BuiltinProp_varNames(m_pPool, CKVFormatString::Create(m_pPool).get()), nullptr);
  EXPECT_TRUE(capture.Contains("lpObjFormatString is NULL"));
}

TEST_F(FormatStringTest, TextFormsAndConversion) {
  auto lvFs = Fs("Hi @x@ @@");
  EXPECT_EQ(Describe(lvFs.get()), "[FormatString 'Hi @x@ @@']");
  EXPECT_EQ(Text(lvFs.get()), "Hi @x@ @@");
  EXPECT_EQ(Describe(lvFs->ConvertTo(Type<CKVString>(), nullptr).get()), "[String 'Hi @x@ @@']");
  EXPECT_TRUE(IsNotImplemented(lvFs->ConvertTo(Type<CKVInt>(), nullptr).get()));
  EXPECT_EQ(Describe(Str("")->ConvertTo(Type<CKVFormatString>(), nullptr).get()), "[FormatString '']");

  auto lvConverted = Str("Dear @name@")->ConvertTo(Type<CKVFormatString>(), nullptr);
  ASSERT_TRUE(KeltorCast<CKVFormatString>(lvConverted.get())) << Describe(lvConverted.get());
  EXPECT_EQ(Describe(Format(lvConverted.get(), {Str("name"), Str("Ann")}).get()), "[String 'Dear Ann']");
  EXPECT_TRUE(IsNotImplemented(Str("a @b")->ConvertTo(Type<CKVFormatString>(), nullptr).get()));
  EXPECT_TRUE(IsNotImplemented(Int(3)->ConvertTo(Type<CKVFormatString>(), nullptr).get()));

  for (const char* sz : {"a @b", "@", "@x@ @"}) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    EXPECT_EQ(Parse<CKVFormatString>(sz), nullptr);
    EXPECT_TRUE(capture.Contains(std::string("'") + sz + "' was not a valid format string."));
  }

  auto lvEmpty = CKVFormatString::Create(m_pPool);
  EXPECT_EQ(Describe(lvEmpty.get()), "[FormatString NULL]");
  LogCapture capture;
  EXPECT_EQ(keltor::ToValueString(lvEmpty.get(), CParseContext(m_pPool)), nullptr);
  EXPECT_TRUE(capture.Contains("pFormatString is NULL in [FormatString NULL]"));
  EXPECT_EQ(lvEmpty->ConvertTo(Type<CKVString>(), nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("m_lpObjFormatString is NULL in [FormatString NULL]"));
}

TEST_F(FormatStringTest, CreationHoldsOneCountOnTheTemplate) {
  zt::IntrusivePtr<CFormatString> spFormat(CFormatString::Parse("a @b@"));
  ASSERT_TRUE(spFormat);
  {
    auto lvA = CKVFormatString::Create(m_pPool, spFormat.get());
    auto lvB = CKVFormatString::Create(m_pPool, spFormat.get());
    EXPECT_EQ(spFormat->GetRefCount(), 3);
  }
  EXPECT_EQ(spFormat->GetRefCount(), 1);
  LogCapture capture;
  EXPECT_EQ(CKVFormatString::Create(m_pPool, nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL lpObjFormatString"));
  EXPECT_EQ(CKVFormatString::Create(nullptr, spFormat.get()), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL lpObjPool"));
}

TEST_F(FormatStringTest, EqualOnlyWhenSharingTheTemplateObject) {
  zt::IntrusivePtr<CFormatString> spFormat(CFormatString::Parse("x @y@"));
  auto lvA = CKVFormatString::Create(m_pPool, spFormat.get());
  auto lvSameTemplate = CKVFormatString::Create(m_pPool, spFormat.get());
  auto lvSameText = Fs("x @y@");
  EXPECT_TRUE(lvA->Equals(lvSameTemplate.get()));
  EXPECT_FALSE(lvA->NotEquals(lvSameTemplate.get()));
  EXPECT_FALSE(lvA->Equals(lvSameText.get()));
  EXPECT_TRUE(lvA->NotEquals(lvSameText.get()));
  EXPECT_FALSE(lvA->Equals(Str("x @y@").get()));
  EXPECT_TRUE(IsNotImplemented(lvA->EqualsImpl(Str("x @y@").get())));
  for (CKeltorValue* lvResult : {lvA->LessThan(lvSameTemplate.get()), lvA->LessThanOrEqual(lvSameTemplate.get()),
                                 lvA->GreaterThan(lvSameTemplate.get()), lvA->GreaterThanOrEqual(lvSameTemplate.get())})
    EXPECT_TRUE(IsNotImplemented(lvResult));
  // No hash of its own: a map finds a format-string key by the value itself.
  EXPECT_FALSE(lvA->Implements<CKeltorHashableInterface>());
  KeltorPtr<CKVMap> lvMap = CKVMap::Create(m_pPool);
  ASSERT_TRUE(keltor::SetKeyedItem(lvMap.get(), lvA.get(), Int(7).get()));
  EXPECT_EQ(IntOf(keltor::GetKeyedItem(lvMap.get(), lvA.get()).get()), 7);
}

TEST_F(FormatStringTest, StreamsAsTheTemplateText) {
  auto lvFs = Fs("Hi @x@");
  const std::vector<uint8_t> vecBytes = Written(lvFs.get());
  EXPECT_EQ(vecBytes, HexBytes({0x06, 0x00, 0x00, 0x00, 'H', 'i', ' ', '@', 'x', '@'}));

  auto lvRead = Type<CKVFormatString>()->GetInterface<CKeltorStreamingInterface>()->CreateEmptyValue(m_pPool);
  ASSERT_TRUE(KeltorCast<CKVFormatString>(lvRead.get()));
  EXPECT_EQ(Describe(lvRead.get()), "[FormatString NULL]");
  ASSERT_TRUE(ReadInto(lvRead.get(), vecBytes));
  EXPECT_EQ(Describe(Format(lvRead.get(), {Str("x"), Str("there")}).get()), "[String 'Hi there']");
  EXPECT_FALSE(lvRead->Equals(lvFs.get()));

  // Reading again replaces the template and gives up the count on the old one.
  zt::IntrusivePtr<CFormatString> spOld(CFormatString::Parse("old"));
  auto lvHolder = CKVFormatString::Create(m_pPool, spOld.get());
  ASSERT_TRUE(ReadInto(lvHolder.get(), vecBytes));
  EXPECT_EQ(spOld->GetRefCount(), 1);
  EXPECT_EQ(Text(lvHolder.get()), "Hi @x@");

  LogCapture capture;
  EXPECT_TRUE(Written(CKVFormatString::Create(m_pPool).get(), false).empty());
  EXPECT_TRUE(capture.Contains("m_lpObjFormatString is NULL in [FormatString NULL]"));
}

TEST_F(FormatStringTest, BadStreamsAreRefusedAndLeaveTheValueAsItWas) {
  struct Case {
    const char* szName;
    std::vector<uint8_t> vecBytes;
    const char* szLogged;
  };
  const Case arrCases[] = {
      {"empty", {}, "Call pStream->ApplyStream(lvStrTemplate) failed in [FormatString 'keep @me@']"},
      {"count cut short", HexBytes({0x05, 0x00}), "Call pStream->ApplyStream(lvStrTemplate) failed in [FormatString 'keep @me@']"},
      {"text cut short", HexBytes({0x05, 0x00, 0x00, 0x00, 'a', 'b'}),
       "Call pStream->ApplyStream(lvStrTemplate) failed in [FormatString 'keep @me@']"},
      {"count far past the end", HexBytes({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}),
       "Call pStream->ApplyStream(lvStrTemplate) failed in [FormatString 'keep @me@']"},
      {"unmatched at sign", HexBytes({0x03, 0x00, 0x00, 0x00, 'a', '@', 'b'}),
       "Creation of pNewFormatString failed in [FormatString 'keep @me@']"},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szName);
    auto lvFs = Fs("keep @me@");
    const int32_t nStrings = m_pPool->GetNumInternedStrings();
    LogCapture capture;
    EXPECT_FALSE(ReadInto(lvFs.get(), c.vecBytes));
    EXPECT_TRUE(capture.Contains(c.szLogged));
    EXPECT_EQ(Describe(lvFs.get()), "[FormatString 'keep @me@']");
    // A refused count made no string at all.
    if (c.vecBytes.size() < 4 || c.vecBytes[0] != 0x03) {
      EXPECT_EQ(m_pPool->GetNumInternedStrings(), nStrings);
    }
  }
}

}  // namespace
}  // namespace zt::test
