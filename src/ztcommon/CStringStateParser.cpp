#include "ztcommon/CStringStateParser.h"

#include "ztcommon/ZTLogSources.h"

CStringState::CStringState(const CZTString& strName, int32_t nNumTests, int32_t nMaxMoves, StateOutcome outcome)
    : m_strName(strName),
      m_nMaxMoves(nMaxMoves),
      m_nNumTests(nNumTests < 0 ? 0 : nNumTests),
      m_vecOutcomes(static_cast<std::size_t>(m_nNumTests) + 1, outcome) {}

void CStringState::SetOutcome(int32_t nTest, StateOutcome outcome) {
  if (!ZT_CHECK((nTest >= -1) && (nTest < m_nNumTests))) return;
  m_vecOutcomes[static_cast<std::size_t>(nTest + 1)] = outcome;
}

StateOutcome CStringState::GetOutcome(int32_t nTest) const {
  if (!ZT_CHECK((nTest >= -1) && (nTest < m_nNumTests))) return StateOutcome{-1, false};
  return m_vecOutcomes[static_cast<std::size_t>(nTest + 1)];
}

// ---------------------------------------------------------------------------------------------

CStringStateTable::CStringStateTable(const CZTString& strName) : m_strName(strName) {}

CStringStateTable::~CStringStateTable() = default;

int32_t CStringStateTable::AddTest(CharTest pfnTest, const CZTString& strName) {
  m_vecTests.push_back(pfnTest);
  m_vecTestNames.push_back(strName);
  return GetNumTests() - 1;
}

CStringStateTable::CharTest CStringStateTable::GetTest(int32_t nTest) const {
  if (nTest < 0 || nTest >= GetNumTests()) return nullptr;
  return m_vecTests[static_cast<std::size_t>(nTest)];
}

const CZTString& CStringStateTable::GetTestName(int32_t nTest) const {
  static const CZTString s_strDefault("Default");
  if (nTest < 0 || nTest >= GetNumTests()) return s_strDefault;
  return m_vecTestNames[static_cast<std::size_t>(nTest)];
}

int32_t CStringStateTable::AddState(CStringState* pState) {
  if (!ZT_CHECK_HANDED_IN(pState)) return -1;
  m_vecStates.emplace_back(pState);
  return GetNumStates() - 1;
}

int32_t CStringStateTable::AddState(const CZTString& strName, int32_t nMaxMoves, StateOutcome defaultOutcome,
                                    std::initializer_list<std::pair<int32_t, StateOutcome>> exceptions) {
  auto pState = std::make_unique<CStringState>(strName, GetNumTests(), nMaxMoves, defaultOutcome);
  for (const auto& [nTest, outcome] : exceptions) pState->SetOutcome(nTest, outcome);
  return AddState(pState.release());
}

CStringState* CStringStateTable::GetState(int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= GetNumStates()) return nullptr;
  return m_vecStates[static_cast<std::size_t>(nIndex)].get();
}

// ---------------------------------------------------------------------------------------------

int32_t CStringStateParser::TestString(const CZTString& strText) const {
  if (!ZT_CHECK_NOT_NULL(m_pTable)) return 0;
  const CStringState* pState = m_pTable->GetState(0);
  if (!ZT_CHECK_NOT_NULL(pState)) return 0;

  const bool bTrace = g_LogSrc_ZTCommon.Admits(ZT_LOG_DEBUG);
  if (bTrace) {
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_DEBUG, "-------------");
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_DEBUG, "Parsing \"%s\" using table %s", strText.c_str(),
           m_pTable->GetName().c_str());
  }

  const std::size_t nLength = strText.size();
  const int32_t nNumTests = m_pTable->GetNumTests();
  std::size_t nPos = 0;
  int32_t nCurrent = 0;
  int32_t nMoves = 0;
  bool bResult = false;
  // A well-formed table consumes or finishes within one pass over its states; more transitions
  // than that without consuming mean two states send a character back and forth for ever.
  int32_t nTransitions = 0;

  for (;;) {
    if (nPos >= nLength) {
      if (bTrace) ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_DEBUG, "Found end while in state %s", pState->GetName().c_str());
      bResult = pState->GetOutcome(-1).m_bResult;
      break;
    }

    int32_t nTest = -1;
    for (int32_t i = 0; i < nNumTests; ++i) {
      CStringStateTable::CharTest pfnTest = m_pTable->GetTest(i);
      if (pfnTest && pfnTest(strText[nPos])) {
        nTest = i;
        break;
      }
    }

    // After a transition the new state's outcome for the same test is taken; the tests are not run again.
    bool bFinished = false;
    for (;;) {
      if (bTrace)
        ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_DEBUG, "Using outcome of test %s", m_pTable->GetTestName(nTest).c_str());
      const StateOutcome outcome = pState->GetOutcome(nTest);
      if (outcome.m_nNextState < 0) {
        bResult = outcome.m_bResult;
        bFinished = true;
        if (bTrace) ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_DEBUG, "Hit finish in state %s", pState->GetName().c_str());
        break;
      }
      if (outcome.m_nNextState != nCurrent) {
        const CStringState* pNext = m_pTable->GetState(outcome.m_nNextState);
        if (!ZT_CHECK_NOT_NULL(pNext) || !ZT_CHECK(++nTransitions <= m_pTable->GetNumStates())) {
          bResult = false;
          bFinished = true;
          break;
        }
        if (bTrace)
          ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_DEBUG, "Transitioning from %s to %s", pState->GetName().c_str(),
                 pNext->GetName().c_str());
        nCurrent = outcome.m_nNextState;
        pState = pNext;
        nMoves = 0;
        continue;
      }
      ++nMoves;
      if (pState->GetMaxMoves() >= 0 && nMoves > pState->GetMaxMoves()) {
        bResult = false;
        bFinished = true;
      }
      if (bTrace) ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_DEBUG, "Moving position in state %s", pState->GetName().c_str());
      if (!bFinished) {
        ++nPos;
        nTransitions = 0;
      }
      break;
    }
    if (bFinished) break;
  }

  if (!bResult) {
    if (bTrace) ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_DEBUG, "Failure");
    return 0;
  }
  if (bTrace) {
    const CZTString strAccepted(strText.data(), nPos);
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_DEBUG, "Success: %s", strAccepted.c_str());
  }
  return static_cast<int32_t>(nPos);
}

// ---------------------------------------------------------------------------------------------

namespace {
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

CStringStateTable* BuildIntStateTable() {
  auto* pTable = new CStringStateTable("int");
  const int32_t nOperator = pTable->AddTest(&IsSign, "Operator");
  const int32_t nDigit = pTable->AddTest(&IsDecimalDigit, "Digit");
  // State 0 takes at most one sign; state 1 takes the digits and accepts whatever follows them.
  pTable->AddState("Operator", 1, {-1, false}, {{nOperator, {0, true}}, {nDigit, {1, true}}});
  pTable->AddState("Digits", -1, {-1, true}, {{nDigit, {1, true}}});
  return pTable;
}
}  // namespace

const CStringStateTable& GetIntStateTable() {
  // Never destroyed: static strings of other libraries may still parse at exit.
  static const CStringStateTable* s_pTable = BuildIntStateTable();
  return *s_pTable;
}
