// Built-ins of types, the universals, calling and streaming type values, the string built-ins,
// member-function callables, bound members and the built-ins name space, all through a real pool.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <variant>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/callables/CKVBoundMethod.h"
#include "virizorave/callables/CKVBoundQuery.h"
#include "virizorave/callables/CKVBuiltinsNameSpace.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/callables/CKVMethodFromFunctionCall.h"
#include "virizorave/callables/CKVMethodFromMemberFunction.h"
#include "virizorave/callables/CKVQueryFromCode.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/callables/CKVQueryFromMemberFunction.h"
#include "virizorave/callables/Universals.h"
#include "virizorave/core/CKVTypeProperty.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"

namespace zt::test {
namespace {

// A base and a derived class with built-ins of their own.
class TBase : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TBase> s_typeData("testBase", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorValuePtr GetKind(CKeltorPool* pPool, CKeltorValue*) { return pPool->GetString("base"); }
  static KeltorValuePtr GetTypeKind(CKeltorPool* pPool, CKeltorValue* lvSelf) {
    return pPool->GetString(KeltorCast<CKVType>(lvSelf) ? "a type" : "not a type");
  }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddBuiltinProperty("kind", &GetKind);
    lvType->AddBuiltinProperty("shared", &GetKind);
    lvType->AddBuiltinTypeProperty("typeKind", &GetTypeKind);
    return lvType;
  }
};

class TDerived : public TBase {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TDerived> s_typeData("testDerived", TBase::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorValuePtr GetDerivedKind(CKeltorPool* pPool, CKeltorValue*) { return pPool->GetString("derived"); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddBuiltinProperty("shared", &GetDerivedKind);
    return lvType;
  }
};

class BuiltinsTest : public PoolTest {
 public:
  using PoolTest::m_pPool;

  void SetUp() override { StartPool<TPlain, TBase, TDerived>(); }

  KeltorPtr<CKVString> Name(const char* sz) { return m_pPool->GetPropName(sz); }
  KeltorValuePtr Int(int32_t n) { return CKVInt::Create(m_pPool, n); }
  KeltorValuePtr Float(float f) { return CKVFloat::Create(m_pPool, f); }
  KeltorValuePtr Str(const char* sz) { return m_pPool->GetString(sz); }
  CKVType* TypeOf(const char* sz) { return m_pPool->GetType(Name(sz).get()); }
  std::string Dbg(const KeltorValuePtr& lv) { return CKeltorValue::SafeToDebugString(lv.get()).c_str(); }

  // x.name(args) the way a script calls it: read the member, then call what came back.
  KeltorValuePtr CallMember(const KeltorValuePtr& lvSelf, const char* szName,
                            std::initializer_list<CKeltorValue*> args = {}) {
    KeltorValuePtr lvMember = lvSelf->GetInstancePropValue(Name(szName).get());
    if (!lvMember) return nullptr;
    return keltor::Call(lvMember.get(), nullptr, nullptr, CKeltorArray(m_pPool, args));
  }
  static std::string ErrorText(const KeltorValuePtr& lv) {
    const CKVError* lvError = KeltorCast<CKVError>(lv.get());
    return lvError && lvError->GetMessage() ? lvError->GetMessage()->GetChars() : "<not an error>";
  }
  static std::string Text(const KeltorValuePtr& lv) {
    const CKVString* lvString = KeltorCast<CKVString>(lv.get());
    return lvString ? lvString->GetChars() : "<not a string>";
  }
};

// ---- Built-ins of types

TEST_F(BuiltinsTest, BuiltinNamedLikeAUniversalIsRefusedAndTheUniversalStays) {
  KeltorPtr<CKVType> lvType = CKVType::Create(m_pPool, TPlain::GetStaticTypeData());
  KeltorValuePtr lvEqualsBefore = lvType->GetBuiltinPropValue(Name("equals").get());
  ASSERT_TRUE(lvEqualsBefore);
  LogCapture capture;
  EXPECT_FALSE(lvType->AddBuiltinProperty("equals", Int(1).get()));
  EXPECT_TRUE(capture.Contains("Already had a value named 'equals' in the property map for " +
                               std::string(lvType->ToSafeDebugCStr())));
  EXPECT_TRUE(capture.Contains("Call AddBuiltinProperty(lvPropName, lvValue) failed in " +
                               std::string(lvType->ToSafeDebugCStr())));
  EXPECT_EQ(lvType->GetBuiltinPropValue(Name("equals").get()), lvEqualsBefore);
}

TEST_F(BuiltinsTest, MembersResolveOwnPropertiesThenTypeBuiltinsUpTheSuperChain) {
  KeltorValuePtr lvDerived = m_pPool->CreateValue<TDerived>();
  // "kind" only on the super type; "shared" on both, where the derived entry hides the other.
  EXPECT_EQ(Text(lvDerived->GetInstancePropValue(Name("kind").get())), "base");
  EXPECT_EQ(Text(lvDerived->GetInstancePropValue(Name("shared").get())), "derived");
  KeltorValuePtr lvBase = m_pPool->CreateValue<TBase>();
  EXPECT_EQ(Text(lvBase->GetInstancePropValue(Name("shared").get())), "base");
  EXPECT_EQ(lvDerived->GetInstancePropValue(Name("nothing").get()), nullptr);

  // A value's own property list wins over its type's built-ins: the name space answers "int"
  // from the pool's table although no type carries a built-in of that name.
  CKeltorValue* lvBuiltins = m_pPool->GetBuiltinsNameSpace();
  EXPECT_EQ(lvBuiltins->GetInstancePropValue(Name("int").get()).get(), TypeOf("int"));
}

TEST_F(BuiltinsTest, TypePropertiesAreEvaluatedOnTheTypeAndFormItsPropertyList) {
  CKVType* lvDerivedType = TypeOf("testDerived");
  ASSERT_NE(lvDerivedType, nullptr);
  EXPECT_EQ(Text(lvDerivedType->GetBuiltinPropValue(Name("typeKind").get())), "a type");
  EXPECT_TRUE(keltor::HasPropValue(lvDerivedType, Name("typeKind").get()));
  EXPECT_FALSE(keltor::HasPropValue(lvDerivedType, Name("shared").get()));
  EXPECT_FALSE(keltor::HasPropValue(lvDerivedType, Name("equals").get()));
  EXPECT_EQ(Text(keltor::GetPropValue(lvDerivedType, Name("typeKind").get())), "a type");

  LogCapture capture;
  EXPECT_FALSE(keltor::SetPropValue(lvDerivedType, Name("typeKind").get(), Int(1).get()));
  EXPECT_TRUE(capture.Contains("Can't modify properties of " + std::string(lvDerivedType->ToSafeDebugCStr()) + "."));
  EXPECT_TRUE(keltor::IterPropNames(lvDerivedType)->IsNotImplemented());
}

TEST_F(BuiltinsTest, PropertyNamesByIdAreCheckedAgainstTheTypesSize) {
  KeltorPtr<CKVType> lvTwo = CKVType::CreateWithPropsAndCtor(m_pPool, TPlain::GetStaticTypeData(), 2, nullptr, nullptr);
  ASSERT_TRUE(lvTwo->SetPropNameByID(1, "size"));
  EXPECT_EQ(lvTwo->GetPropNameByID(1), Name("size").get());
  EXPECT_TRUE(lvTwo->IsPropNameWithID(Name("size").get(), 1));
  EXPECT_FALSE(lvTwo->IsPropNameWithID(Name("length").get(), 1));

  KeltorPtr<CKVType> lvNone = CKVType::Create(m_pPool, TPlain::GetStaticTypeData());
  LogCapture capture;
  EXPECT_FALSE(lvNone->SetPropNameByID(0, "length"));
  EXPECT_FALSE(lvTwo->SetPropNameByID(-1, "length"));
  EXPECT_EQ(lvTwo->GetPropNameByID(0), nullptr);
  const auto vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 3u);
  EXPECT_EQ(vecTexts[0].rfind("nPropNameID < m_arrPropNames.GetSize() is false in ", 0), 0u);
  EXPECT_EQ(vecTexts[1].rfind("nPropNameID >= 0 is false in ", 0), 0u);
  EXPECT_EQ(vecTexts[2].rfind("lvPropName is NULL in ", 0), 0u);
}

// ---- Universals

struct UniversalCase {
  const char* szCase;
  std::function<KeltorValuePtr(BuiltinsTest&)> self;
  const char* szName;
  std::function<std::vector<KeltorValuePtr>(BuiltinsTest&)> args;
  // A value check, or the exact error text built from the operands' debug texts.
  std::function<void(BuiltinsTest&, const KeltorValuePtr& lvSelf, const std::vector<KeltorValuePtr>& args,
                     const KeltorValuePtr& lvResult)>
      check;
};

TEST_F(BuiltinsTest, UniversalQueriesAnswerEveryValue) {
  auto isBool = [](bool b) {
    return [b](BuiltinsTest& t, const KeltorValuePtr&, const std::vector<KeltorValuePtr>&, const KeltorValuePtr& lv) {
      EXPECT_EQ(lv.get(), t.m_pPool->GetBool(b));
    };
  };
  auto isError = [](std::function<std::string(BuiltinsTest&, const KeltorValuePtr&, const std::vector<KeltorValuePtr>&)> text) {
    return [text](BuiltinsTest& t, const KeltorValuePtr& lvSelf, const std::vector<KeltorValuePtr>& args,
                  const KeltorValuePtr& lv) { EXPECT_EQ(ErrorText(lv), text(t, lvSelf, args)); };
  };
  using Args = std::vector<KeltorValuePtr>;
  const UniversalCase arrCases[] = {
      {"2.plus(0.5)", [](BuiltinsTest& t) { return t.Int(2); }, "plus", [](BuiltinsTest& t) { return Args{t.Float(0.5f)}; },
       [](BuiltinsTest&, const KeltorValuePtr&, const Args&, const KeltorValuePtr& lv) {
         ASSERT_NE(KeltorCast<CKVFloat>(lv.get()), nullptr);
         EXPECT_EQ(KeltorCast<CKVFloat>(lv.get())->GetValue(), 2.5f);
       }},
      {"2.plus(true)", [](BuiltinsTest& t) { return t.Int(2); }, "plus",
       [](BuiltinsTest& t) { return Args{KeltorValuePtr(t.m_pPool->GetTrue())}; },
       isError([](BuiltinsTest& t, const KeltorValuePtr& s, const Args& a) {
         return "x.plus(y) not implemented for x=" + t.Dbg(s) + " and y=" + t.Dbg(a[0]);
       })},
      {"7.divide(0)", [](BuiltinsTest& t) { return t.Int(7); }, "divide", [](BuiltinsTest& t) { return Args{t.Int(0)}; },
       isError([](BuiltinsTest& t, const KeltorValuePtr& s, const Args& a) {
         return "x.divide(y) not implemented for x=" + t.Dbg(s) + " and y=" + t.Dbg(a[0]);
       })},
      {"'n='.plus(5)", [](BuiltinsTest& t) { return t.Str("n="); }, "plus", [](BuiltinsTest& t) { return Args{t.Int(5)}; },
       [](BuiltinsTest&, const KeltorValuePtr&, const Args&, const KeltorValuePtr& lv) { EXPECT_EQ(Text(lv), "n=5"); }},
      {"x.equals(1, 2)", [](BuiltinsTest& t) { return t.Int(3); }, "equals",
       [](BuiltinsTest& t) { return Args{t.Int(1), t.Int(2)}; },
       isError([](BuiltinsTest& t, const KeltorValuePtr& s, const Args&) {
         return "Usage: x.equals(y) - Called with 2 args on " + t.Dbg(s) + ".";
       })},
      {"x.gte()", [](BuiltinsTest& t) { return t.Int(3); }, "gte", [](BuiltinsTest&) { return Args{}; },
       isError([](BuiltinsTest& t, const KeltorValuePtr& s, const Args&) {
         return "Usage: x.gte(y) - Called with 0 args on " + t.Dbg(s) + ".";
       })},
      {"3.equals(3.0)", [](BuiltinsTest& t) { return t.Int(3); }, "equals", [](BuiltinsTest& t) { return Args{t.Float(3)}; },
       isBool(true)},
      {"3.notEquals(4)", [](BuiltinsTest& t) { return t.Int(3); }, "notEquals", [](BuiltinsTest& t) { return Args{t.Int(4)}; },
       isBool(true)},
      {"3.lt(4)", [](BuiltinsTest& t) { return t.Int(3); }, "lt", [](BuiltinsTest& t) { return Args{t.Int(4)}; }, isBool(true)},
      {"3.gt(4)", [](BuiltinsTest& t) { return t.Int(3); }, "gt", [](BuiltinsTest& t) { return Args{t.Int(4)}; }, isBool(false)},
      {"4.lte(4)", [](BuiltinsTest& t) { return t.Int(4); }, "lte", [](BuiltinsTest& t) { return Args{t.Int(4)}; }, isBool(true)},
      {"7.minus(2)", [](BuiltinsTest& t) { return t.Int(7); }, "minus", [](BuiltinsTest& t) { return Args{t.Int(2)}; },
       [](BuiltinsTest&, const KeltorValuePtr&, const Args&, const KeltorValuePtr& lv) {
         ASSERT_NE(KeltorCast<CKVInt>(lv.get()), nullptr);
         EXPECT_EQ(KeltorCast<CKVInt>(lv.get())->GetValue(), 5);
       }},
      {"5.instanceOf(int)", [](BuiltinsTest& t) { return t.Int(5); }, "instanceOf",
       [](BuiltinsTest& t) { return Args{KeltorValuePtr(t.TypeOf("int"))}; }, isBool(true)},
      {"5.instanceOf(String)", [](BuiltinsTest& t) { return t.Int(5); }, "instanceOf",
       [](BuiltinsTest& t) { return Args{KeltorValuePtr(t.TypeOf("String"))}; }, isBool(false)},
      {"5.instanceOf(7)", [](BuiltinsTest& t) { return t.Int(5); }, "instanceOf", [](BuiltinsTest& t) { return Args{t.Int(7)}; },
       isError([](BuiltinsTest& t, const KeltorValuePtr&, const Args& a) {
         return t.Dbg(a[0]) + " was neither a Type or an ObjectDef";
       })},
  };
  for (const UniversalCase& rCase : arrCases) {
    SCOPED_TRACE(rCase.szCase);
    KeltorValuePtr lvSelf = rCase.self(*this);
    Args args = rCase.args(*this);
    CKeltorArray arrArgs(m_pPool, static_cast<int32_t>(args.size()));
    for (std::size_t i = 0; i < args.size(); ++i) arrArgs[static_cast<int32_t>(i)] = args[i];
    KeltorValuePtr lvMember = lvSelf->GetInstancePropValue(Name(rCase.szName).get());
    ASSERT_TRUE(lvMember);
    ScopedLogLevel quiet(g_LogSrc_KeltorVerification, 0);
    rCase.check(*this, lvSelf, args, keltor::Call(lvMember.get(), nullptr, nullptr, arrArgs));
  }
}

TEST_F(BuiltinsTest, UniversalsWithoutSelfOrWithWrongCountsAnswerTheirFixedShapes) {
  KeltorValuePtr lvArgs[] = {Int(1)};
  CKeltorArray arrOne(m_pPool, {lvArgs[0].get()});
  EXPECT_EQ(ErrorText(keltor::universals::Query_plus(m_pPool, nullptr, arrOne)),
            "Usage: x.plus(y) - Called with no self value.");
  LogCapture capture;
  EXPECT_TRUE(keltor::universals::Method_clear(m_pPool, Int(1).get(), arrOne)->IsNotImplemented());
  EXPECT_TRUE(capture.Contains("rArrArgs.GetSize() == 0 is false"));
  EXPECT_EQ(capture.Records().back().strFunction, "keltor::universals::Method_clear");
  EXPECT_EQ(capture.Records().back().strFile, "Universals");
  capture.Clear();
  EXPECT_TRUE(CallMember(Int(1), "add", {Int(2).get()})->IsNotImplemented());
  EXPECT_TRUE(capture.Contains(Dbg(Int(1)) + " does not implement the indexed set interface."));
  EXPECT_EQ(Int(5)->GetInstancePropValue(Name("type").get()).get(), TypeOf("int"));
}

// ---- Type values as constructors, names and stream references

TEST_F(BuiltinsTest, CallingATypeWithoutConstructorConvertsOneArgument) {
  CKVType* lvPlain = TypeOf("testPlain");
  KeltorValuePtr lvA = Str("a");
  CKeltorArray arrTwo(m_pPool, {lvA.get(), lvA.get()});
  LogCapture capture;
  EXPECT_TRUE(keltor::Call(lvPlain, nullptr, nullptr, arrTwo)->IsNotImplemented());
  EXPECT_TRUE(capture.Contains("rArrArgs.GetSize() == 1 is false in " + std::string(lvPlain->ToSafeDebugCStr())));
  CKeltorArray arrOne(m_pPool, {lvA.get()});
  EXPECT_EQ(ErrorText(keltor::Call(lvPlain, nullptr, nullptr, arrOne)),
            "Cannot convert " + Dbg(lvA) + " to a value of type " + Dbg(KeltorValuePtr(lvPlain)));
  EXPECT_TRUE(keltor::CanCallToOptimizeQuery(lvPlain));
  EXPECT_TRUE(keltor::IsCallableOnReplicant(lvPlain));
}

TEST_F(BuiltinsTest, TypesParseBackFromTheirNames) {
  CKVType* lvIntType = TypeOf("int");
  CParseContext context(m_pPool);
  KeltorPtr<CKVString> lvName = keltor::ToValueString(lvIntType, context);
  EXPECT_EQ(Text(lvName), "int");
  CKVType* lvTypeType = TypeOf("Type");
  EXPECT_EQ(lvTypeType->FromValueString(context, lvName.get()).get(), lvIntType);
  LogCapture capture;
  EXPECT_EQ(lvTypeType->FromValueString(context, Name("noSuchType").get()), nullptr);
  EXPECT_TRUE(capture.Contains("Had no type in pool named 'noSuchType'"));
  capture.Clear();
  EXPECT_EQ(TypeOf("testPlain")->FromValueString(context, lvName.get()), nullptr);
  EXPECT_TRUE(capture.Contains("ValueString interface is not implemented by type " +
                               std::string(TypeOf("testPlain")->ToSafeDebugCStr())));
}

TEST_F(BuiltinsTest, TypesStreamAsModuleAndTypeId) {
  CKVType* lvFloatType = TypeOf("float");
  CKeltorStream_Write writer(m_pPool);
  ASSERT_TRUE(keltor::WriteToStream(lvFloatType, writer));
  const int32_t nID = lvFloatType->GetNameSpaceTypeID();
  const std::vector<uint8_t> vecExpected = {0xFF, 0xFF, 0xFF, 0xFF, static_cast<uint8_t>(nID), static_cast<uint8_t>(nID >> 8),
                                            static_cast<uint8_t>(nID >> 16), static_cast<uint8_t>(nID >> 24)};
  EXPECT_EQ(writer.GetBytes(), vecExpected);

  CKeltorStream_Read reader(m_pPool, writer.GetBytes());
  EXPECT_EQ(TypeOf("Type")->ReadFromStream(&reader).get(), lvFloatType);
  EXPECT_EQ(reader.GetPosition(), 8u);

  CKeltorStream_Write wrongWay(m_pPool);
  LogCapture capture;
  EXPECT_EQ(TypeOf("Type")->ReadFromStream(&wrongWay), nullptr);
  EXPECT_TRUE(wrongWay.GetBytes().empty());
  CKeltorStream_Read unknownID(m_pPool, {0xFF, 0xFF, 0xFF, 0xFF, 0xE7, 0x03, 0x00, 0x00});
  EXPECT_EQ(TypeOf("Type")->ReadFromStream(&unknownID), nullptr);
}

// ---- String built-ins

TEST_F(BuiltinsTest, StringQueriesChangeCaseAndCutByByteRanges) {
  struct Case {
    const char* szText;
    const char* szQuery;
    std::vector<int32_t> args;
    const char* szResult;  // the string, or the error text when bError
    bool bError;
  } arrCases[] = {
      {"hello", "toUpper", {}, "HELLO", false},
      {"hello", "toUpper", {1}, "hELLO", false},
      {"hello", "toUpper", {1, 3}, "hELlo", false},
      {"HeLLo", "toLower", {0, 2}, "heLLo", false},
      {"abc", "toUpper", {1, -1}, "aBC", false},
      {"abc", "toUpper", {3}, "Invalid start position 3 is past end of string.", true},
      {"abc", "toUpper", {-1}, "Invalid start position -1 is before start of string.", true},
      {"abc", "toUpper", {2, 1}, "Invalid end position 1 is before start position 2.", true},
      {"abc", "toUpper", {1, -2}, "Invalid end position -2 is before start position 1.", true},
      {"abc", "toUpper", {0, 4}, "Invalid end position 4 is past end of string.", true},
      {"abc", "toUpper", {1, 2, 3}, "Invalid number of arguments.", true},
      {"hello", "substr", {1, 3}, "ell", false},
      {"hello", "substr", {2, 0}, "", false},
      {"hello", "substr", {3, -1}, "lo", false},
      {"hello", "substr", {3, 3}, "Invalid substr length 3 from start position 3.", true},
      {"hello", "substr", {1, 2147483647}, "Invalid substr length 2147483647 from start position 1.", true},
      {"hello", "substr", {5, 0}, "Invalid start position 5 is past end of string.", true},
      {"hello", "substr", {-2, 1}, "Invalid start position -2 is before start of string.", true},
      {"hello", "substr", {1}, "Got 1 args when expecting exactly 2", true},
  };
  ScopedLogLevel quiet(g_LogSrc_KeltorVerification, 0);
  for (const Case& rCase : arrCases) {
    SCOPED_TRACE(std::string(rCase.szText) + "." + rCase.szQuery);
    std::vector<KeltorValuePtr> vecArgs;
    std::vector<CKeltorValue*> vecRaw;
    for (int32_t n : rCase.args) vecArgs.push_back(Int(n)), vecRaw.push_back(vecArgs.back().get());
    KeltorValuePtr lvMember = Str(rCase.szText)->GetInstancePropValue(Name(rCase.szQuery).get());
    CKeltorArray arrArgs(m_pPool, static_cast<int32_t>(vecRaw.size()));
    for (std::size_t i = 0; i < vecRaw.size(); ++i) arrArgs[static_cast<int32_t>(i)] = vecRaw[i];
    KeltorValuePtr lvResult = keltor::Call(lvMember.get(), nullptr, nullptr, arrArgs);
    if (rCase.bError) {
      const std::string strUsage = std::string("String.") + rCase.szQuery +
                                   (std::string(rCase.szQuery) == "substr" ? "(start, end)" : "([start=0, [end=-1]])");
      EXPECT_EQ(ErrorText(lvResult), "Usage: " + strUsage + " - " + rCase.szResult);
    } else {
      EXPECT_EQ(Text(lvResult), rCase.szResult);
    }
  }
}

TEST_F(BuiltinsTest, WholeRangesGiveTheStringItselfAndLengthCountsBytes) {
  KeltorPtr<CKVString> lvHello = m_pPool->GetString("hello");
  EXPECT_EQ(lvHello->Builtin_Substr(0, 5).get(), lvHello.get());
  EXPECT_EQ(lvHello->Builtin_Substr(0, -1).get(), lvHello.get());
  EXPECT_EQ(lvHello->Builtin_ChangeCase(true, 2, 2).get(), lvHello.get());
  EXPECT_EQ(m_pPool->GetEmptyString()->Builtin_ChangeCase(true, 0, -1).get(), m_pPool->GetEmptyString());
  // Bytes above 127 keep their value whatever the case asked for.
  EXPECT_EQ(Text(m_pPool->GetString("\xC3\xA9t\xC3\xA9")->Builtin_ChangeCase(true, 0, -1)), "\xC3\xA9T\xC3\xA9");
  for (auto [szText, nLength] : {std::pair{"", 0}, std::pair{"\xC3\xA9", 2}, std::pair{"hello", 5}}) {
    KeltorValuePtr lvLength = Str(szText)->GetInstancePropValue(Name("length").get());
    ASSERT_NE(KeltorCast<CKVInt>(lvLength.get()), nullptr);
    EXPECT_EQ(KeltorCast<CKVInt>(lvLength.get())->GetValue(), nLength);
  }
}

// ---- Member-function callables

TEST_F(BuiltinsTest, MemberCallableWithInvalidSelfGivesItsUsageError) {
  KeltorValuePtr lvToUpper = TypeOf("String")->GetBuiltinPropValue(Name("toUpper").get());
  ASSERT_NE(KeltorCast<CKVQueryFromMemberFunction>(lvToUpper.get()), nullptr);
  KeltorValuePtr lvSeven = Int(7);
  LogCapture capture;
  KeltorValuePtr lvResult = keltor::Call(lvToUpper.get(), lvSeven.get(), nullptr, CKeltorArray(m_pPool, 0));
  EXPECT_EQ(ErrorText(lvResult),
            "Usage: String.toUpper([start=0, [end=-1]]) - Called with invalid self " + Dbg(lvSeven));
  EXPECT_EQ(capture.Count("ERROR IN " + Dbg(lvToUpper) + " (lvResult): Called with invalid self " + Dbg(lvSeven)), 1u);

  EXPECT_EQ(ErrorText(keltor::Call(lvToUpper.get(), nullptr, nullptr, CKeltorArray(m_pPool, 0))),
            "Usage: String.toUpper([start=0, [end=-1]]) - Must be called as a bound method.");
}

TEST_F(BuiltinsTest, MemberCallableFlagsDecideOptimisingAndReplicants) {
  auto spPlain = CKMF_KeltorValue<CKVString>::Create(&CKVString::BuiltinQuery_substr, "");
  auto spNoOptimise = CKMF_KeltorValue<CKVString>::Create(&CKVString::BuiltinQuery_substr, "", 0x1);
  KeltorPtr<CKVString> lvName = Name("cut");
  auto lvMethod = CKVMethodFromMemberFunction::Create(m_pPool, lvName.get(), spPlain);
  auto lvQuery = CKVQueryFromMemberFunction::Create(m_pPool, lvName.get(), spPlain);
  EXPECT_EQ(lvMethod->GetUsage(), "String.cut()");
  EXPECT_TRUE(keltor::CanCallToOptimizeQuery(lvMethod.get()));
  EXPECT_FALSE(keltor::IsCallableOnReplicant(lvMethod.get()));
  EXPECT_TRUE(keltor::IsCallableOnReplicant(lvQuery.get()));
  EXPECT_EQ(lvQuery->ToQueryString(CParseContext(m_pPool)).get(), lvName.get());
  EXPECT_FALSE(
      keltor::CanCallToOptimizeQuery(CKVMethodFromMemberFunction::Create(m_pPool, lvName.get(), spNoOptimise).get()));
  EXPECT_FALSE(
      keltor::CanCallToOptimizeQuery(CKVQueryFromMemberFunction::Create(m_pPool, lvName.get(), spNoOptimise).get()));
  LogCapture capture;
  EXPECT_EQ(CKMF_KeltorValue<CKVString>::Create(nullptr, ""), nullptr);
  EXPECT_TRUE(capture.Contains("Passed in NULL pfCall"));
}

// The two member callables share their code; each one's reports still name its own class and file.
TEST_F(BuiltinsTest, MemberCallableReportsNameTheirOwnClass) {
  auto spPlain = CKMF_KeltorValue<CKVString>::Create(&CKVString::BuiltinQuery_substr, "");
  KeltorPtr<CKVString> lvName = Name("cut");
  using FCreate = KeltorValuePtr (*)(CKeltorPool*, CKVString*, std::shared_ptr<CKeltorMemberFunction>);
  const struct {
    std::string strClass;
    FCreate pfnCreate;
  } cases[] = {
      {"CKVMethodFromMemberFunction",
       [](CKeltorPool* p, CKVString* n, std::shared_ptr<CKeltorMemberFunction> sp) -> KeltorValuePtr {
         return CKVMethodFromMemberFunction::Create(p, n, std::move(sp));
       }},
      {"CKVQueryFromMemberFunction",
       [](CKeltorPool* p, CKVString* n, std::shared_ptr<CKeltorMemberFunction> sp) -> KeltorValuePtr {
         return CKVQueryFromMemberFunction::Create(p, n, std::move(sp));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strClass);
    KeltorValuePtr lvCallable = c.pfnCreate(m_pPool, lvName.get(), spPlain);
    ASSERT_NE(lvCallable, nullptr);
    EXPECT_EQ(Dbg(lvCallable).find("usage=String.cut()") != std::string::npos, true) << Dbg(lvCallable);
    LogCapture capture;
    keltor::Call(lvCallable.get(), Int(7).get(), nullptr, CKeltorArray(m_pPool, 0));
    keltor::Call(lvCallable.get(), nullptr, nullptr, CKeltorArray(m_pPool, 0));
    EXPECT_EQ(c.pfnCreate(m_pPool, nullptr, spPlain), nullptr);
    const std::vector<LogRecord> records = capture.Records();
    ASSERT_EQ(records.size(), 3u);
    const char* aszFunctions[] = {"::CallImpl", "::CallImpl", "::Create"};
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].strFunction, c.strClass + aszFunctions[i]) << records[i].strText;
      EXPECT_EQ(records[i].strFile, c.strClass);
    }
    EXPECT_EQ(records[1].strText.rfind("lvSelf is NULL in ", 0), 0u) << records[1].strText;
    EXPECT_EQ(records[2].strText.rfind("Handed in NULL lvStrName", 0), 0u) << records[2].strText;
  }
}

// ---- Bound members

TEST_F(BuiltinsTest, BoundQueryKeepsItsSelfAliveAndYieldsToACallersSelf) {
  KeltorValuePtr lvBound;
  {
    KeltorPtr<CKVString> lvText = m_pPool->GetString("only held here");
    lvBound = lvText->GetInstancePropValue(Name("toUpper").get());
  }
  ASSERT_NE(KeltorCast<CKVBoundQuery>(lvBound.get()), nullptr);
  EXPECT_EQ(Text(keltor::Call(lvBound.get(), nullptr, nullptr, CKeltorArray(m_pPool, 0))), "ONLY HELD HERE");
  KeltorValuePtr lvOther = Str("other");
  EXPECT_EQ(Text(keltor::Call(lvBound.get(), lvOther.get(), nullptr, CKeltorArray(m_pPool, 0))), "OTHER");
  EXPECT_NE(Dbg(lvBound).find("var_namepsace="), std::string::npos);
}

KeltorValuePtr Method_echoSelf(CKeltorPool*, CKeltorValue* lvSelf, const CKeltorArray&) { return KeltorValuePtr(lvSelf); }

TEST_F(BuiltinsTest, MethodMembersBindAndOtherMembersComeBackAsTheyAre) {
  KeltorPtr<CKVType> lvType = CKVType::Create(m_pPool, TPlain::GetStaticTypeData());
  ASSERT_TRUE(lvType->AddBuiltinMethod("echo", &Method_echoSelf, true, false));
  KeltorValuePtr lvSelf = Int(3);
  KeltorValuePtr lvBound = lvSelf->GetInstanceValue(lvType->GetBuiltinPropValue(Name("echo").get()).get(), nullptr);
  ASSERT_NE(KeltorCast<CKVBoundMethod>(lvBound.get()), nullptr);
  EXPECT_EQ(keltor::Call(lvBound.get(), nullptr, nullptr, CKeltorArray(m_pPool, 0)), lvSelf);
  EXPECT_FALSE(keltor::IsCallableOnReplicant(lvBound.get()));
  EXPECT_NE(Dbg(lvBound).find("var_namespace="), std::string::npos);
  KeltorValuePtr lvPlainValue = Str("constant");
  EXPECT_EQ(lvSelf->GetInstanceValue(lvPlainValue.get(), nullptr), lvPlainValue);
  EXPECT_EQ(lvSelf->GetInstanceValue(TypeOf("int"), nullptr).get(), TypeOf("int"));
}

// ---- The built-ins name space

TEST_F(BuiltinsTest, NameSpaceReadsThePoolsTableAndRefusesWrites) {
  CKeltorValue* lvBuiltins = m_pPool->GetBuiltinsNameSpace();
  ASSERT_NE(lvBuiltins, nullptr);
  EXPECT_EQ(keltor::GetPropValue(lvBuiltins, Name("keltor").get()).get(), lvBuiltins);
  EXPECT_TRUE(keltor::HasPropValue(lvBuiltins, Name("keltor").get()));
  EXPECT_FALSE(keltor::Contains(lvBuiltins, Int(1).get()));
  EXPECT_TRUE(keltor::Contains(lvBuiltins, Str("strPlatform").get()));
  EXPECT_EQ(keltor::GetPropValue(lvBuiltins, Name("noSuchBuiltin").get()), nullptr);
  EXPECT_TRUE(keltor::ContainsValueOfType(lvBuiltins, TypeOf("String")));

  const std::string strText = "Not implemented in " + std::string(lvBuiltins->ToSafeDebugCStr());
  LogCapture capture;
  EXPECT_FALSE(keltor::SetPropValue(lvBuiltins, Name("int").get(), Int(1).get()));
  EXPECT_FALSE(keltor::AddPropValue(lvBuiltins, Name("fresh").get(), Int(1).get()));
  EXPECT_FALSE(keltor::RemovePropValue(lvBuiltins, Name("int").get()));
  EXPECT_FALSE(keltor::Clear(lvBuiltins));
  EXPECT_EQ(capture.Count(strText), 4u);
  EXPECT_EQ(keltor::GetPropValue(lvBuiltins, Name("int").get()).get(), TypeOf("int"));
  EXPECT_FALSE(keltor::HasPropValue(lvBuiltins, Name("fresh").get()));
  EXPECT_TRUE(keltor::IterPropValues(lvBuiltins)->IsNotImplemented());
}

TEST_F(BuiltinsTest, NameWalkVisitsEveryBuiltinOnceButNotKeltor) {
  CKeltorValue* lvBuiltins = m_pPool->GetBuiltinsNameSpace();
  KeltorValuePtr lvIter = keltor::GetIterator(lvBuiltins);
  std::set<std::string> setNames;
  for (KeltorValuePtr lv = keltor::GetNext(lvIter.get()); lv && !lv->IsEndOfIter(); lv = keltor::GetNext(lvIter.get()))
    EXPECT_TRUE(setNames.insert(Text(lv)).second);
  EXPECT_EQ(static_cast<int32_t>(setNames.size()), keltor::GetSize(lvBuiltins));
  EXPECT_TRUE(setNames.count("int") && setNames.count("strPlatform") && setNames.count("notImplemented"));
  EXPECT_FALSE(setNames.count("keltor"));
  EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter());
}

TEST_F(BuiltinsTest, GrowthDuringAWalkIsReportedOnEveryFollowingStep) {
  CKeltorValue* lvBuiltins = m_pPool->GetBuiltinsNameSpace();
  KeltorValuePtr lvIter = keltor::IterPropNames(lvBuiltins);
  ASSERT_TRUE(keltor::GetNext(lvIter.get()));
  ASSERT_TRUE(m_pPool->AddBuiltin(Name("lateComer").get(), Int(1).get()));
  const std::string strText = "BuiltinsNameSpace " + std::string(lvBuiltins->ToSafeDebugCStr()) +
                              " changed size during iteration of " + std::string(lvIter->ToSafeDebugCStr());
  LogCapture capture;
  EXPECT_EQ(keltor::GetNext(lvIter.get()), nullptr);
  EXPECT_EQ(keltor::GetNext(lvIter.get()), nullptr);
  EXPECT_EQ(capture.Count(strText), 2u);
}

TEST_F(BuiltinsTest, PoolTablesRefuseSecondEntriesUnderOneName) {
  // A name the pool's own builtins leave free.
  KeltorPtr<CKVString> lvAbs = Name("absolutely");
  KeltorValuePtr lvFirst = Int(1);
  ASSERT_TRUE(m_pPool->AddBuiltin(lvAbs.get(), lvFirst.get()));
  LogCapture capture;
  EXPECT_FALSE(m_pPool->AddBuiltin(lvAbs.get(), Int(2).get()));
  EXPECT_TRUE(capture.Contains("Already had builtin value named 'absolutely'"));
  EXPECT_EQ(m_pPool->GetBuiltin(lvAbs.get()), lvFirst.get());
  EXPECT_FALSE(m_pPool->AddUniversal(Name("equals").get(), Int(2).get()));
  EXPECT_TRUE(capture.Contains("Already had universal type builtin value named 'equals'"));
  EXPECT_TRUE(m_pPool->AddUniversal(lvAbs.get(), Int(2).get())) << "the two tables are separate";
  EXPECT_FALSE(m_pPool->AddBuiltinMethod("m", nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL pfCall"));
}

// ---- Function-call callables and type wrappers

KeltorValuePtr Query_refuse(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray&) {
  return KeltorValuePtr(pPool->GetNotImplemented());
}

TEST_F(BuiltinsTest, FunctionCallablesPassFailuresOnWithOneLogLine) {
  KeltorPtr<CKVString> lvName = Name("refuse");
  auto lvQuery = CKVQueryFromFunctionCall::Create(m_pPool, lvName.get(), &Query_refuse);
  EXPECT_EQ(Dbg(KeltorValuePtr(lvQuery)), "[QueryFromFunctionCall name=refuse]");
  LogCapture capture;
  EXPECT_TRUE(keltor::Call(lvQuery.get(), nullptr, nullptr, CKeltorArray())->IsNotImplemented());
  EXPECT_EQ(capture.Count("ERROR IN [QueryFromFunctionCall name=refuse] (lvResult): [NotImplemented]"), 1u);
  EXPECT_EQ(lvQuery->ToQueryString(CParseContext(m_pPool)).get(), lvName.get());
  EXPECT_EQ(keltor::AnalyzeQueryResult(lvQuery.get(), nullptr, nullptr, nullptr).get(),
            m_pPool->GetUnknownTypeWrapper());

  auto lvMethod = CKVMethodFromFunctionCall::Create(m_pPool, lvName.get(), &Query_refuse, false, false);
  EXPECT_FALSE(keltor::CanCallToOptimizeQuery(lvMethod.get()));
  EXPECT_FALSE(keltor::IsCallableOnReplicant(lvMethod.get()));
  EXPECT_EQ(CKVQueryFromCode::Create(nullptr, lvName.get(), nullptr, &Query_refuse), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL pPool"));
}

TEST_F(BuiltinsTest, TypeWrappersHoldWhatTheyWrap) {
  EXPECT_EQ(Dbg(KeltorValuePtr(CKVTypeWrapper::CreateForUnknown(m_pPool))), "[TypeWrapper type=NULL VALUE]");
  CKVType* lvIntType = TypeOf("int");
  const int32_t nBefore = lvIntType->DataGetRefCount();
  {
    auto lvFirst = CKVTypeWrapper::CreateForType(m_pPool, lvIntType);
    auto lvSecond = CKVTypeWrapper::CreateForType(m_pPool, lvIntType);
    EXPECT_NE(lvFirst, lvSecond);
    EXPECT_EQ(lvFirst->GetWrapped(), lvIntType);
    EXPECT_EQ(lvIntType->DataGetRefCount(), nBefore + 2);
  }
  EXPECT_EQ(lvIntType->DataGetRefCount(), nBefore);
  LogCapture capture;
  EXPECT_EQ(CKVTypeWrapper::CreateForType(m_pPool, nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL lvType"));
  // A type called inside a query yields values of that type.
  auto lvAnalysis = keltor::AnalyzeQueryResult(lvIntType, nullptr, nullptr, nullptr);
  ASSERT_NE(KeltorCast<CKVTypeWrapper>(lvAnalysis.get()), nullptr);
  EXPECT_EQ(KeltorCast<CKVTypeWrapper>(lvAnalysis.get())->GetWrapped(), lvIntType);
}

}  // namespace
}  // namespace zt::test
