// One script argument to one native variable: what each output kind accepts, the error value and
// check line of a refusal, and that a refused output keeps what it held.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/tests/values/RecordValueTestSupport.h"

namespace zt::test {
namespace {

class ConvertArgTest : public RecordsTest {};

// One output kind: converts the argument into a variable that starts as a sentinel, and tells
// whether the variable still holds the sentinel and what it holds as text.
struct OutputKind {
  const char* szName;
  std::function<KeltorPtr<CKeltorValue>(CKeltorValue*, std::string&)> fnConvert;
};

template <typename T, typename FText>
OutputKind Kind(const char* szName, T sentinel, FText fnText) {
  return {szName, [sentinel, fnText](CKeltorValue* lvArg, std::string& rstrOut) {
            T out = sentinel;
            KeltorPtr<CKeltorValue> lvResult = KV_ConvertArg(lvArg, out);
            rstrOut = out == sentinel ? "<unchanged>" : fnText(out);
            return lvResult;
          }};
}

std::vector<OutputKind> ConvertingKinds() {
  return {
      Kind("bool", true, [](bool b) { return std::string(b ? "true" : "false"); }),
      Kind("int", int32_t{-777}, [](int32_t n) { return std::to_string(n); }),
      Kind("int64", int64_t{-777}, [](int64_t n) { return std::to_string(n); }),
      Kind("float", -777.0f, [](float f) { return std::string(zt_FormatFloat(f, 6).c_str()); }),
      Kind("Vec2D", CZTVec2D(-7, -7), [](const CZTVec2D& v) { return std::string(v.ToString().c_str()); }),
      Kind("Vec3D", CZTVec3D(-7, -7, -7), [](const CZTVec3D& v) { return std::string(v.ToString().c_str()); }),
      Kind("Color", CColor(0, 0, 0, 0), [](const CColor& c) { return std::string(c.ToString().c_str()); }),
  };
}

TEST_F(ConvertArgTest, AnArgumentOfTheTargetTypeIsCopiedOutAndReturned) {
  const std::vector<OutputKind> kinds = ConvertingKinds();
  const KeltorPtr<CKeltorValue> arrArgs[] = {
      KeltorPtr<CKeltorValue>(m_pPool->GetFalse()), Int(42), Int64(-5000000000), Float(2.5f),
      CKVVec2D::Create(m_pPool, CZTVec2D(1, 2)), CKVVec3D::Create(m_pPool, CZTVec3D(1, 2, 3)),
      CKVColor::Create(m_pPool, CColor(1, 0, 0, 1)),
  };
  const char* const aszExpected[] = {"false", "42", "-5000000000", "2.5", "[1, 2]", "[1, 2, 3]", "#FF0000FF"};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].szName);
    LogCapture capture;
    std::string strOut;
    KeltorPtr<CKeltorValue> lvResult = kinds[i].fnConvert(arrArgs[i].get(), strOut);
    EXPECT_EQ(lvResult.get(), arrArgs[i].get());
    EXPECT_EQ(strOut, aszExpected[i]);
    EXPECT_TRUE(capture.Texts().empty());
  }
}

TEST_F(ConvertArgTest, ARefusedArgumentGivesANamedErrorAndLeavesTheOutputAlone) {
  const std::vector<OutputKind> kinds = ConvertingKinds();
  const char* const aszMessages[][2] = {
      {"cannot be converted to a bool.", "lvBool"},   {"cannot be converted to an int.", "lvInt"},
      {"cannot be converted to an int64.", "lvInt64"}, {"cannot be converted to a float.", "lvFloat"},
      {"cannot be converted to a Vec2D.", "lvVec2D"},  {"cannot be converted to a Vec3D.", "lvVec3D"},
      {"cannot be converted to a Color.", "lvColor"},
  };
  // A frustum converts to none of them.
  KeltorPtr<CKeltorValue> lvArg = CKVFrustum::Create(m_pPool);
  ASSERT_NE(lvArg, nullptr);
  const std::string strDebug = CKeltorValue::SafeToDebugString(lvArg.get()).c_str();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].szName);
    LogCapture capture;
    std::string strOut;
    KeltorPtr<CKeltorValue> lvResult = kinds[i].fnConvert(lvArg.get(), strOut);
    EXPECT_TRUE(KeltorIsFailure(lvResult.get()));
    EXPECT_EQ(Describe(lvResult.get()), strDebug + " " + aszMessages[i][0]);
    EXPECT_EQ(lvResult->GetPool(), m_pPool);
    EXPECT_EQ(strOut, "<unchanged>");
    const std::vector<LogRecord> records = capture.Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().strText, std::string(aszMessages[i][1]) + " is NULL in KV_ConvertArg");
    EXPECT_EQ(records.back().strSource, "Verification");
    EXPECT_EQ(records.back().strFunction, "KV_ConvertArg");
  }
}

TEST_F(ConvertArgTest, ANullArgumentIsLoggedAndAnswersNullForEveryOverload) {
  std::vector<OutputKind> kinds = ConvertingKinds();
  kinds.push_back(Kind("value", KeltorPtr<CKeltorValue>(), [](const KeltorPtr<CKeltorValue>&) { return "set"; }));
  kinds.push_back(Kind("typed", KeltorPtr<CKVInt>(), [](const KeltorPtr<CKVInt>&) { return "set"; }));
  kinds.push_back(Kind("type", static_cast<CKVType*>(nullptr), [](CKVType*) { return "set"; }));
  for (const OutputKind& kind : kinds) {
    SCOPED_TRACE(kind.szName);
    LogCapture capture;
    std::string strOut;
    EXPECT_EQ(kind.fnConvert(nullptr, strOut), nullptr);
    EXPECT_EQ(strOut, "<unchanged>");
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in NULL lvArg to KV_ConvertArg"});
  }
}

TEST_F(ConvertArgTest, ThePlainValueOverloadTakesAnyValueTheNullValueIncluded) {
  for (CKeltorValue* lvArg : {m_pPool->GetNull(), static_cast<CKeltorValue*>(Str("x").get())}) {
    KeltorPtr<CKeltorValue> lvOut;
    EXPECT_EQ(KV_ConvertArg(lvArg, lvOut).get(), lvArg);
    EXPECT_EQ(lvOut.get(), lvArg);
  }
}

TEST_F(ConvertArgTest, TheTypedOverloadTakesItsClassAndNullsTheOutputOtherwise) {
  KeltorPtr<CKeltorValue> lvInt = Int(5);
  KeltorPtr<CKVInt> lvOut;
  EXPECT_EQ(KV_ConvertArg(lvInt.get(), lvOut).get(), lvInt.get());
  EXPECT_EQ(lvOut.get(), lvInt.get());

  KeltorPtr<CKeltorValue> lvFloat = Float(1.5f);
  LogCapture capture;
  KeltorPtr<CKeltorValue> lvResult = KV_ConvertArg(lvFloat.get(), lvOut);
  EXPECT_EQ(lvOut, nullptr);
  EXPECT_EQ(Describe(lvResult.get()), "[float 1.500000] not the correct type of value.");
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"rlvValue is NULL in KV_ConvertArg"});
}

TEST_F(ConvertArgTest, TheObjectRuleTakesObjectsAndTheNullValueOnly) {
  // Strings stand in for the object class: the rule is the same for any class it is given.
  const CKeltorTypeData* pObjectType = CKVString::GetStaticTypeData();
  KeltorPtr<CKeltorValue> lvObject = Str("an object");
  CKeltorValue* lvOut = Int(-1).get();
  EXPECT_EQ(keltor::ConvertObjectArg(lvObject.get(), pObjectType, lvOut).get(), lvObject.get());
  EXPECT_EQ(lvOut, lvObject.get());

  EXPECT_EQ(keltor::ConvertObjectArg(m_pPool->GetNull(), pObjectType, lvOut).get(), m_pPool->GetNull());
  EXPECT_EQ(lvOut, nullptr);

  KeltorPtr<CKeltorValue> lvInt = Int(5);
  lvOut = lvObject.get();
  LogCapture capture;
  KeltorPtr<CKeltorValue> lvResult = keltor::ConvertObjectArg(lvInt.get(), pObjectType, lvOut);
  EXPECT_EQ(Describe(lvResult.get()), "[int 5] is not an object.");
  EXPECT_EQ(lvOut, lvObject.get());
  EXPECT_TRUE(capture.Texts().empty());
}

}  // namespace
}  // namespace zt::test
