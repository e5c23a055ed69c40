// A whole pool life at the most talkative log level, held against a recorded transcript: every line's
// source, level, "Class::Method", file and text. Moving code
// between files or classes must leave this transcript as it is.
//
// After a change that is meant to alter what the pool logs, rewrite the transcript with
//   ZT_UPDATE_GOLDEN=1 ./virizorave_tests --gtest_filter='PoolLifecycleLog.*'
// and review the difference like any other change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/callables/Builtins.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/core/CKeltorMethodInterface.h"

namespace zt::test {
namespace {

std::string GoldenPath() { return std::string(ZT_TEST_SOURCE_DIR) + "/context/golden/pool_lifecycle.log"; }

// Addresses, pool indices and times change from run to run; nothing else may.
std::string Stable(const std::string& strText) {
  static const std::regex s_rxAddress("0x[0-9A-Fa-f]{8,16}");
  return std::regex_replace(strText, s_rxAddress, "<addr>");
}

// Every source but the memory pools' at the given level for the scope.
class ScopedAllSourcesLevel {
 public:
  explicit ScopedAllSourcesLevel(int32_t nLevel) {
    for (CLogSource* pSource : CLogSource::GetAllSources()) {
      // The memory pools' traces depend on what earlier tests of the process left in them.
      if (pSource == &GetZTCommonLogSource()) continue;
      m_vecOld.emplace_back(pSource, pSource->GetLevel());
      pSource->SetLevel(nLevel);
    }
  }
  ~ScopedAllSourcesLevel() {
    for (auto& [pSource, nLevel] : m_vecOld) pSource->SetLevel(nLevel);
  }

 private:
  std::vector<std::pair<CLogSource*, int32_t>> m_vecOld;
};

KeltorValuePtr CallBuiltin(CKeltorPool* pPool, const char* szName, std::initializer_list<KeltorValuePtr> args) {
  CKeltorValue* lvBuiltin = pPool->GetBuiltin(pPool->GetPropName(szName).get());
  if (!lvBuiltin) return nullptr;
  CKeltorArray arrArgs(pPool, static_cast<int32_t>(args.size()));
  int32_t i = 0;
  for (const KeltorValuePtr& lv : args) arrArgs[i++] = lv;
  return keltor::Call(lvBuiltin, nullptr, nullptr, arrArgs);
}

std::string RunScenario() {
  EnsureInterfaceKinds();
  std::ostringstream out;
  ScopedAllSourcesLevel level(ZT_LOG_DEBUG);
  LogCapture capture;
  {
    CKeltorPool* pPool = new CKeltorPool();
    pPool->AddRef();
    if (!InitPoolForTest(pPool)) out << "InitPool failed\n";

    {
    // Calls that succeed and calls that are refused, through the script-facing entry points.
    CallBuiltin(pPool, "formatNumber", {CKVInt::Create(pPool, 1234567), CKVInt::Create(pPool, 2), pPool->GetTrue()});
    CallBuiltin(pPool, "formatNumber", {});
    CallBuiltin(pPool, "atan2", {CKVInt::Create(pPool, 1)});
    CallBuiltin(pPool, "toLower", {CKVInt::Create(pPool, 5)});
    KeltorValuePtr lvSum = CKVInt::Create(pPool, 2)->Plus(CKVFloat::Create(pPool, 0.5f).get());
    KeltorValuePtr lvBad = CKVInt::Create(pPool, 2)->Plus(pPool->GetString("x").get());
    KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(pPool);
    lvList->AppendListItemImpl(CKVInt::Create(pPool, 7).get());
    lvList->EraseIndexedListItemImpl(5);
    lvList->SetIndexedValueImpl(-1, nullptr);
    }

    if (!pPool->CleanupPool()) out << "CleanupPool failed\n";
    pPool->Release();
  }
  for (const LogRecord& r : capture.Records()) {
    // The core module's factories are made once per process, by whichever pool starts first.
    if (r.strFunction == "CObjectFactoryTemplate::CObjectFactoryTemplate") continue;
    out << r.strSource << " " << r.nLevel << " " << r.strFunction << " " << r.strFile << ": " << Stable(r.strText)
        << "\n";
  }
  return out.str();
}

TEST(PoolLifecycleLog, MatchesTheRecordedTranscript) {
  const std::string strActual = RunScenario();
  if (std::getenv("ZT_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath(), std::ios::binary) << strActual;
    GTEST_SKIP() << "transcript rewritten";
  }
  std::ifstream in(GoldenPath(), std::ios::binary);
  ASSERT_TRUE(in) << GoldenPath();
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(strActual, expected.str());
}

}  // namespace
}  // namespace zt::test
