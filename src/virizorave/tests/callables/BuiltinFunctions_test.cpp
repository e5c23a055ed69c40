// The pool's builtin queries and methods, called by name the way scripts call them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <initializer_list>
#include <string>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/callables/Builtins.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/core/CKeltorMethodInterface.h"

namespace zt::test {
namespace {

class TQuitRecorder : public CCallbackQuit {
 public:
  bool QuitGame(int32_t nExitCode) override {
    m_vecCodes.push_back(nExitCode);
    return true;
  }
  bool SuspendGame(const int64_t*) override { return true; }
  std::vector<int32_t> m_vecCodes;
};

class BuiltinFunctionsTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }

  KeltorValuePtr Int(int32_t n) { return CKVInt::Create(m_pPool, n); }
  KeltorValuePtr Float(float f) { return CKVFloat::Create(m_pPool, f); }
  KeltorValuePtr Str(const char* sz) { return m_pPool->GetString(sz); }
  KeltorValuePtr Call(const char* szName, std::initializer_list<KeltorValuePtr> args = {}) {
    CKeltorValue* lvBuiltin = m_pPool->GetBuiltin(m_pPool->GetPropName(szName).get());
    if (!lvBuiltin) return nullptr;
    CKeltorArray arrArgs(m_pPool, static_cast<int32_t>(args.size()));
    int32_t i = 0;
    for (const KeltorValuePtr& lv : args) arrArgs[i++] = lv;
    return keltor::Call(lvBuiltin, nullptr, nullptr, arrArgs);
  }
  static std::string Describe(const KeltorValuePtr& lv) {
    if (!lv) return "<null>";
    if (const CKVError* lvError = KeltorCast<CKVError>(lv.get()))
      return std::string("error: ") + lvError->GetMessage()->GetChars();
    if (const CKVString* lvString = KeltorCast<CKVString>(lv.get())) return lvString->GetChars();
    if (const CKVInt* lvInt = KeltorCast<CKVInt>(lv.get())) return "int " + std::to_string(lvInt->GetValue());
    return CKeltorValue::SafeToDebugString(lv.get()).c_str();
  }
  static uint32_t FloatBits(const KeltorValuePtr& lv) {
    const CKVFloat* lvFloat = KeltorCast<CKVFloat>(lv.get());
    return lvFloat ? std::bit_cast<uint32_t>(lvFloat->GetValue()) : 0xDEADBEEF;
  }

};

TEST_F(BuiltinFunctionsTest, QueriesAnswerTheirExamples) {
  struct Row {
    const char* szName;
    std::vector<KeltorValuePtr> vecArgs;
    std::string strExpected;
  };
  const Row arrRows[] = {
      {"nextPow2", {Int(0)}, "int 0"},
      {"nextPow2", {Int(-5)}, "int 0"},
      {"nextPow2", {Int(1)}, "int 1"},
      {"nextPow2", {Int(3)}, "int 4"},
      {"nextPow2", {Int(1000)}, "int 1024"},
      {"nextPow2", {Int(1073741824)}, "int 1073741824"},
      {"nextPow2", {Int(1073741825)}, "error: nextPow2(1073741825): no power of two at least that large fits an int."},
      {"formatNumber", {Int(1234567), Int(2), m_pPool->GetTrue()}, "1,234,567.00"},
      {"formatNumber", {Int(-123456), Int(0), m_pPool->GetTrue()}, "-123,456"},
      {"formatNumber", {Float(-1234.5f), Int(1), m_pPool->GetTrue()}, "-1,234.5"},
      {"formatNumber", {}, "error: Usage: formatNumber(number, numDecimals=0, useCommas=false)"},
      {"formatCents", {Int(-5)}, "$-0.05"},
      {"formatCents", {Int(-123456)}, "$-1,234.56"},
      {"formatCents", {}, "error: Usage: formatCents(number)"},
      {"atan2", {Int(1)}, "error: Got 1 args when expecting exactly 2"},
      {"abs", {Int(1), Int(2)}, "error: Got 2 args when expecting exactly 1"},
      {"toUpper", {Str("hello"), Int(1), Int(3)}, "hELlo"},
      {"toUpper", {Str("a"), Int(0), Int(1), Int(1)},
       "error: Takes either 1, 2, or 3 arguments (string, start index, and end index)"},
      {"toLower", {Int(5)}, "error: [int 5] not the correct type of value."},
      {"localTime", {Int(1)}, "error: 1 is too many arguments.  Usage: localTime()"},
      {"getAvailableModuleNames", {Int(1)}, "error: 1 is too many arguments.  Usage: getAvailableModuleNames()"},
  };
  for (const Row& rRow : arrRows) {
    SCOPED_TRACE(rRow.szName + (" -> " + rRow.strExpected));
    CKeltorValue* lvBuiltin = m_pPool->GetBuiltin(m_pPool->GetPropName(rRow.szName).get());
    ASSERT_NE(lvBuiltin, nullptr);
    CKeltorArray arrArgs(m_pPool, static_cast<int32_t>(rRow.vecArgs.size()));
    for (std::size_t i = 0; i < rRow.vecArgs.size(); ++i) arrArgs[static_cast<int32_t>(i)] = rRow.vecArgs[i];
    EXPECT_EQ(Describe(keltor::Call(lvBuiltin, nullptr, nullptr, arrArgs)), rRow.strExpected);
  }
}

TEST_F(BuiltinFunctionsTest, FloatQueriesAreSinglePrecisionWithTheFirstArgumentAsY) {
  const uint32_t nPi = std::bit_cast<uint32_t>(3.14159274f);
  EXPECT_EQ(FloatBits(Call("degreesToRadians", {Int(180)})), nPi);
  EXPECT_EQ(FloatBits(Call("radiansToDegrees", {Float(3.14159274f)})), std::bit_cast<uint32_t>(180.0f));
  EXPECT_EQ(FloatBits(Call("atan2", {Int(1), Int(0)})), std::bit_cast<uint32_t>(static_cast<float>(std::atan2(1.0, 0.0))));
  EXPECT_EQ(FloatBits(Call("atan2", {Int(0), Int(-1)})), nPi);
  EXPECT_EQ(FloatBits(Call("floor", {Float(-1.5f)})), std::bit_cast<uint32_t>(-2.0f)) << "still a float";
  EXPECT_EQ(FloatBits(Call("abs", {Float(-0.0f)})), 0u);
}

TEST_F(BuiltinFunctionsTest, ClampReturnsOneOfItsArgumentsItself) {
  KeltorValuePtr lvOne = Int(1), lvTwo = Int(2), lvThree = Int(3), lvFive = Int(5), lvTen = Int(10);
  EXPECT_EQ(Call("clamp", {lvFive, lvOne, lvThree}).get(), lvThree.get());
  EXPECT_EQ(Call("clamp", {lvTwo, lvOne, lvThree}).get(), lvTwo.get());
  EXPECT_EQ(Call("clamp", {lvFive, lvTen, lvOne}).get(), lvTen.get()) << "below low is tested first";
  KeltorValuePtr lvA = Str("a"), lvB = Str("b"), lvC = Str("c");
  EXPECT_EQ(Call("clamp", {lvB, lvA, lvC}).get(), lvB.get()) << "anything that compares";
  LogCapture capture;
  EXPECT_EQ(Call("clamp", {lvOne, lvTwo}).get(), m_pPool->GetNotImplemented());
  EXPECT_TRUE(capture.Contains("rArrArgs.GetSize() == 3 is false"));
}

TEST_F(BuiltinFunctionsTest, LogMethodsJoinTheirArgumentsOnTheVirizoraveSource) {
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  EXPECT_EQ(Call("log", {Str("a"), Int(1), Str("b")}).get(), m_pPool->GetNull());
  EXPECT_EQ(Call("logWarn", {Str("w")}).get(), m_pPool->GetNull());
  EXPECT_EQ(Call("testLog", {Str("x")}).get(), m_pPool->GetNull());
  EXPECT_EQ(Call("testFail", {Str("t1")}).get(), m_pPool->GetNull());
  EXPECT_EQ(Call("testPass", {Str("t2")}).get(), m_pPool->GetNull());
  struct Line {
    std::string strText;
    int32_t nLevel;
  };
  const Line arrExpected[] = {{"a1b", ZT_LOG_INFO},
                              {"w", ZT_LOG_WARN},
                              {"KELTOR_TEST: x", ZT_LOG_INFO},
                              {"KELTOR_TEST: Test(t1): FAILED", ZT_LOG_INFO},
                              {"KELTOR_TEST: Test(t2): PASSED", ZT_LOG_INFO}};
  std::vector<LogRecord> vecLines;
  for (const LogRecord& rRecord : capture.Records())
    if (rRecord.strSource == "Virizorave") vecLines.push_back(rRecord);
  ASSERT_EQ(vecLines.size(), std::size(arrExpected));
  for (std::size_t i = 0; i < vecLines.size(); ++i) {
    EXPECT_EQ(vecLines[i].strText, arrExpected[i].strText);
    EXPECT_EQ(vecLines[i].nLevel, arrExpected[i].nLevel);
  }
}

TEST_F(BuiltinFunctionsTest, LogWritesNothingWhenAnArgumentFails) {
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  CKeltorArray arrArgs(m_pPool, 2);
  arrArgs[0] = Str("before");
  EXPECT_EQ(keltor::Call(m_pPool->GetBuiltin(m_pPool->GetPropName("log").get()), nullptr, nullptr, arrArgs), nullptr);
  EXPECT_FALSE(capture.Contains("before"));
  EXPECT_TRUE(capture.Contains("Handed in NULL rArrArgs[nArg]"));
  EXPECT_EQ(Describe(Call("testPass", {})), "error: Got 0 args when expecting exactly 1");
}

TEST_F(BuiltinFunctionsTest, QuitAsksTheHostForTheExitCode) {
  zt::IntrusivePtr<TQuitRecorder> spQuit(new TQuitRecorder());
  ASSERT_TRUE(m_pPool->SetCallbackQuit(spQuit.get()));
  EXPECT_EQ(Call("quit", {Int(1), Int(2)}).get(), m_pPool->GetNull());
  EXPECT_EQ(Call("quit", {Int(3)}).get(), m_pPool->GetNull());
  EXPECT_EQ(Call("quit", {}).get(), m_pPool->GetNull());
  EXPECT_EQ(Describe(Call("quit", {Str("a")})), "error: [String 'a'] cannot be converted to an int.");
  EXPECT_EQ(spQuit->m_vecCodes, (std::vector<int32_t>{0, 3, 0}));
  m_pPool->SetCallbackQuit(nullptr);
}

TEST_F(BuiltinFunctionsTest, AnExitCodeThatDoesNotConvertIsLoggedAndQuitsNothing) {
  zt::IntrusivePtr<TQuitRecorder> spQuit(new TQuitRecorder());
  ASSERT_TRUE(m_pPool->SetCallbackQuit(spQuit.get()));
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  const std::string strError = "[String 'a'] cannot be converted to an int.";
  for (const char* szName : {"quit", "testQuit"}) {
    SCOPED_TRACE(szName);
    LogCapture capture;
    EXPECT_EQ(Describe(Call(szName, {Str("a")})), "error: " + strError);
    EXPECT_TRUE(capture.Contains("ERROR (lvArgResult): " + strError));
    // testQuit announces itself before it looks at the exit code.
    EXPECT_EQ(capture.Contains("KELTOR_TEST: Quitting"), std::string(szName) == "testQuit");
  }
  EXPECT_TRUE(spQuit->m_vecCodes.empty());
  EXPECT_EQ(Call("testQuit", {Int(4)}).get(), m_pPool->GetNull());
  EXPECT_EQ(spQuit->m_vecCodes, (std::vector<int32_t>{4}));
  m_pPool->SetCallbackQuit(nullptr);
}

TEST_F(BuiltinFunctionsTest, QuitWithoutAHostCallbackFails) {
  LogCapture capture;
  EXPECT_EQ(Call("quit", {Int(2)}), nullptr);
  EXPECT_TRUE(capture.Contains("Call pPool->RequestQuit(nExitCode) failed"));
  EXPECT_FALSE(m_pPool->IsQuitRequested());
}

}  // namespace
}  // namespace zt::test
