// A small table-driven state machine that recognises the longest acceptable prefix of a string.
//
// A table names its character tests and its states; each state tells, for the first test a
// character passes (or for none), whether to stay and consume the character, to move to another
// state without consuming it, or to finish with success or failure. State 0 is the start state.
//
//   CStringStateParser parser(&GetIntStateTable());
//   int32_t nLength = parser.TestString("-42abc");   // 3
//
// With "ZT Common" at level 15 every step is traced in the log.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "ztcommon/CZTString.h"

// What a state does for one test: a negative next state finishes with m_bResult.
struct StateOutcome {
  int32_t m_nNextState = -1;
  bool m_bResult = true;
};

class CStringState {
 public:
  // Every outcome, the default (no test passed, or the end of the text) included, starts as a
  // copy of outcome. A negative nMaxMoves lets the state consume any number of characters.
  CStringState(const CZTString& strName, int32_t nNumTests, int32_t nMaxMoves, StateOutcome outcome);

  // nTest -1 addresses the default outcome.
  void SetOutcome(int32_t nTest, StateOutcome outcome);
  StateOutcome GetOutcome(int32_t nTest) const;

  const CZTString& GetName() const { return m_strName; }
  int32_t GetMaxMoves() const { return m_nMaxMoves; }
  int32_t GetNumTests() const { return m_nNumTests; }

 private:
  CZTString m_strName;
  int32_t m_nMaxMoves;
  int32_t m_nNumTests;
  std::vector<StateOutcome> m_vecOutcomes;  // [0] default, [i + 1] test i
};

class CStringStateTable {
 public:
  using CharTest = bool (*)(char);

  explicit CStringStateTable(const CZTString& strName);
  ~CStringStateTable();
  CStringStateTable(const CStringStateTable&) = delete;
  CStringStateTable& operator=(const CStringStateTable&) = delete;

  // Tests are tried in the order they were added; add them all before the states.
  int32_t AddTest(CharTest pfnTest, const CZTString& strName);
  int32_t GetNumTests() const { return static_cast<int32_t>(m_vecTests.size()); }
  CharTest GetTest(int32_t nTest) const;
  const CZTString& GetTestName(int32_t nTest) const;

  // Takes ownership; the first state added is the start state.
  int32_t AddState(CStringState* pState);
  // Builds a state whose outcomes are all defaultOutcome except the listed (test, outcome) pairs.
  int32_t AddState(const CZTString& strName, int32_t nMaxMoves, StateOutcome defaultOutcome,
                   std::initializer_list<std::pair<int32_t, StateOutcome>> exceptions);
  CStringState* GetState(int32_t nIndex) const;
  int32_t GetNumStates() const { return static_cast<int32_t>(m_vecStates.size()); }

  const CZTString& GetName() const { return m_strName; }

 private:
  CZTString m_strName;
  std::vector<std::unique_ptr<CStringState>> m_vecStates;
  std::vector<CharTest> m_vecTests;
  std::vector<CZTString> m_vecTestNames;
};

class CStringStateParser {
 public:
  explicit CStringStateParser(const CStringStateTable* pTable) : m_pTable(pTable) {}

  // The number of leading characters the table accepts; 0 when it fails.
  int32_t TestString(const CZTString& strText) const;

 private:
  const CStringStateTable* m_pTable;
};

// The library's shared tables, built on first use and kept for the life of the process.
// "int": an optional "+" or "-" followed by one or more decimal digits.
const CStringStateTable& GetIntStateTable();
