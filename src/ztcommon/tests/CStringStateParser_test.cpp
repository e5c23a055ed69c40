#include "ztcommon/CStringStateParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;
using zt::test::ScopedLogLevel;

namespace {
int32_t ParseInt(const char* szText) { return CStringStateParser(&GetIntStateTable()).TestString(szText); }

bool IsLetterA(char c) { return c == 'a'; }
bool IsLetterB(char c) { return c == 'b'; }
bool IsSemicolon(char c) { return c == ';'; }
}  // namespace

TEST(IntStateTable, AcceptsSignedDigitPrefix) {
  const struct {
    const char* szText;
    int32_t nAccepted;
  } cases[] = {{"-42abc", 3}, {"123", 3}, {"007", 3}, {"+7", 2},  {"5", 1},  {"12 3", 2}, {"-0-", 2},
               {"+", 0},      {"-", 0},   {"+-1", 0}, {"--1", 0}, {"x1", 0}, {"", 0},     {" 1", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.szText), c.nAccepted) << '"' << c.szText << '"';
}

TEST(IntStateTable, NamesItsTestsAndStates) {
  const CStringStateTable& rTable = GetIntStateTable();
  EXPECT_EQ(rTable.GetName(), "int");
  ASSERT_EQ(rTable.GetNumTests(), 2);
  EXPECT_EQ(rTable.GetTestName(0), "Operator");
  EXPECT_EQ(rTable.GetTestName(1), "Digit");
  ASSERT_EQ(rTable.GetNumStates(), 2);
  EXPECT_EQ(rTable.GetState(0)->GetName(), "Operator");
  EXPECT_EQ(rTable.GetState(0)->GetMaxMoves(), 1);
  EXPECT_EQ(rTable.GetState(1)->GetName(), "Digits");
  EXPECT_LT(rTable.GetState(1)->GetMaxMoves(), 0);
}

TEST(StringStateParserTrace, SuccessfulParseLogsEveryStepAtLevel15) {
  LogCapture capture;
  ScopedLogLevel level(g_LogSrc_ZTCommon, 15);
  EXPECT_EQ(ParseInt("-4"), 2);
  const std::vector<std::string> expected = {
      "-------------",
      "Parsing \"-4\" using table int",
      "Using outcome of test Operator",
      "Moving position in state Operator",
      "Using outcome of test Digit",
      "Transitioning from Operator to Digits",
      "Using outcome of test Digit",
      "Moving position in state Digits",
      "Found end while in state Digits",
      "Success: -4",
  };
  EXPECT_EQ(capture.Texts(), expected);
  for (const auto& record : capture.Records()) {
    EXPECT_EQ(record.strSource, "ZT Common");
    EXPECT_EQ(record.nLevel, 15);
    EXPECT_EQ(record.strFunction, "CStringStateParser::TestString");
  }
}

TEST(StringStateParserTrace, FailedParsesLogFinishAndFailure) {
  LogCapture capture;
  ScopedLogLevel level(g_LogSrc_ZTCommon, 15);

  EXPECT_EQ(ParseInt("x1"), 0);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"-------------", "Parsing \"x1\" using table int",
                                                        "Using outcome of test Default",
                                                        "Hit finish in state Operator", "Failure"}));
  capture.Clear();

  // The second sign exceeds the sign state's single move: logged as a move, then failure.
  EXPECT_EQ(ParseInt("+-1"), 0);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"-------------", "Parsing \"+-1\" using table int",
                                                        "Using outcome of test Operator",
                                                        "Moving position in state Operator",
                                                        "Using outcome of test Operator",
                                                        "Moving position in state Operator", "Failure"}));
  capture.Clear();

  EXPECT_EQ(ParseInt("12x"), 2);
  const auto texts = capture.Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "Hit finish in state Digits");
  EXPECT_EQ(texts.back(), "Success: 12");
}

TEST(StringStateParserTrace, NothingIsLoggedBelowLevel15) {
  LogCapture capture;
  ScopedLogLevel level(g_LogSrc_ZTCommon, 14);
  EXPECT_EQ(ParseInt("-42abc"), 3);
  EXPECT_EQ(ParseInt("+-1"), 0);
  EXPECT_TRUE(capture.Texts().empty());
}

TEST(StringState, OutcomesStartAsCopiesAndMinusOneIsTheDefault) {
  CStringState state("S", 2, -1, StateOutcome{3, false});
  for (int32_t nTest : {-1, 0, 1}) {
    EXPECT_EQ(state.GetOutcome(nTest).m_nNextState, 3);
    EXPECT_FALSE(state.GetOutcome(nTest).m_bResult);
  }
  state.SetOutcome(-1, {-1, true});
  state.SetOutcome(1, {0, true});
  EXPECT_EQ(state.GetOutcome(-1).m_nNextState, -1);
  EXPECT_TRUE(state.GetOutcome(-1).m_bResult);
  EXPECT_EQ(state.GetOutcome(0).m_nNextState, 3);
  EXPECT_EQ(state.GetOutcome(1).m_nNextState, 0);

  const StateOutcome made;
  EXPECT_EQ(made.m_nNextState, -1);
  EXPECT_TRUE(made.m_bResult);
}

TEST(StringState, OutOfRangeTestIndexIsReportedAndIgnored) {
  LogCapture capture;
  CStringState state("S", 1, -1, StateOutcome{-1, true});
  state.SetOutcome(1, {0, false});
  state.SetOutcome(-2, {0, false});
  EXPECT_EQ(capture.Count("(nTest >= -1) && (nTest < m_nNumTests) is false"), 2u);
  EXPECT_EQ(state.GetOutcome(0).m_nNextState, -1);
  EXPECT_EQ(state.GetOutcome(-1).m_nNextState, -1);
}

// "a" then "b" then a required ";", at most two "a".
class CustomTableTest : public ::testing::Test {
 protected:
  CustomTableTest() : m_table("ab;") {
    const int32_t nA = m_table.AddTest(&IsLetterA, "A");
    const int32_t nB = m_table.AddTest(&IsLetterB, "B");
    const int32_t nEnd = m_table.AddTest(&IsSemicolon, "End");
    m_table.AddState("As", 2, {-1, false}, {{nA, {0, true}}, {nB, {1, true}}});
    m_table.AddState("Bs", -1, {-1, false}, {{nB, {1, true}}, {nEnd, {2, true}}});
    // Accepts the terminator, then stops in front of whatever follows it.
    m_table.AddState("Semicolon", 1, {-1, true}, {{nEnd, {2, true}}});
  }
  int32_t Parse(const char* szText) const { return CStringStateParser(&m_table).TestString(szText); }

  CStringStateTable m_table;
};

TEST_F(CustomTableTest, FollowsTheTable) {
  const struct {
    const char* szText;
    int32_t nAccepted;
  } cases[] = {{"ab;", 3},   {"aab;rest", 4}, {"abbb;", 5}, {"b;", 2},
               {"aaab;", 0},  // more "a" than the state may consume
               {"ab", 0},     // end of text in a state whose default fails
               {"abx;", 0},   // a character no test passes
               {"ab;;", 0}};  // second terminator exceeds its move limit
  for (const auto& c : cases) EXPECT_EQ(Parse(c.szText), c.nAccepted) << '"' << c.szText << '"';
}

TEST(StringStateTable, StatesSendingACharacterBackAndForthFailInsteadOfLooping) {
  LogCapture capture;
  CStringStateTable table("loop");
  const int32_t nA = table.AddTest(&IsLetterA, "A");
  table.AddState("Ping", -1, {-1, true}, {{nA, {1, true}}});
  table.AddState("Pong", -1, {-1, true}, {{nA, {0, true}}});
  EXPECT_EQ(CStringStateParser(&table).TestString("a"), 0);
  EXPECT_TRUE(capture.Contains("++nTransitions <= m_pTable->GetNumStates() is false"));
}

TEST(StringStateTable, TransitionToAMissingStateFails) {
  LogCapture capture;
  CStringStateTable table("missing");
  const int32_t nA = table.AddTest(&IsLetterA, "A");
  table.AddState("Only", -1, {-1, true}, {{nA, {5, true}}});
  EXPECT_EQ(CStringStateParser(&table).TestString("a"), 0);
  EXPECT_TRUE(capture.Contains("pNext is NULL"));
}

TEST(StringStateTable, TableWithoutStatesAcceptsNothing) {
  LogCapture capture;
  CStringStateTable table("empty");
  EXPECT_EQ(CStringStateParser(&table).TestString("abc"), 0);
  EXPECT_EQ(CStringStateParser(nullptr).TestString("abc"), 0);
}
