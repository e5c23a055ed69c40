// The engine context's parts report under the names and files its lines have always carried, so
// moving code between the pool and the objects it owns must leave every line's site as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/CKeltorPoolData.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {
namespace {

class CKeltorPoolSitesTest : public PoolTest {};

TEST_F(CKeltorPoolSitesTest, EachPartReportsUnderThePoolsNamesAndFiles) {
  struct Case {
    const char* szWhat;
    std::function<void(CKeltorPool*)> fnCall;
    const char* szSource;
    // The start of the line's text.
    const char* szText;
    const char* szFunction;
    const char* szFile;
  };
  const char* const kV = "Verification";
  const char* const kZ = "Virizorave";
  const Case arrCases[] = {
      {"host callback", [](CKeltorPool* p) { p->SetCallbackQuit(nullptr); }, kV, "Handed in NULL pCallback",
       "CKeltorPool::SetCallbackQuit", "CKeltorPool_Host"},
      {"editor count", [](CKeltorPool* p) { p->DecEditorCount(); }, kV, "m_nEditorCount > 0 is false",
       "CKeltorPool::DecEditorCount", "CKeltorPool_Host"},
      {"quit", [](CKeltorPool* p) { p->RequestQuit(0); }, kZ,
       "There is no callback through which to quit in the pool!  There is no way out of here!",
       "CKeltorPool::RequestQuit", "CKeltorPool"},
      {"fail code", [](CKeltorPool* p) { p->SetFailCode(3); }, kV, "m_spCallbackQuit is NULL",
       "CKeltorPool::SetFailCode", "CKeltorPool_Host"},
      {"pool data", [](CKeltorPool* p) { p->AddPoolData(nullptr); }, kV, "Handed in NULL pPoolData",
       "CKeltorPool::AddPoolData", "CKeltorPool_PoolData"},
      {"pool data callback",
       [](CKeltorPool* p) { p->RegisterPoolDataAddedCallback(nullptr); }, kV, "Handed in NULL rspCallback",
       "CKeltorPool::RegisterPoolDataAddedCallback", "CKeltorPool_PoolData"},
      {"replicator", [](CKeltorPool* p) { p->AddReplicator(nullptr); }, kV, "Handed in NULL pReplicator",
       "CKeltorPool::AddReplicator", "CKeltorPool_PoolData"},
      {"object script", [](CKeltorPool* p) { p->AddObjectScript(nullptr, p->GetNull()); }, kV,
       "Handed in NULL lvObject", "CKeltorPool::AddObjectScript", "CKeltorPool_Scripts"},
      {"unresolved query", [](CKeltorPool* p) { p->AddUnresolvedQuery(nullptr, nullptr); }, kV,
       "Handed in NULL pExprInst", "CKeltorPool::AddUnresolvedQuery", "CKeltorPool_Scripts"},
      {"script type name",
       [](CKeltorPool* p) { p->ParseScript(nullptr, CParseContext(p), p->GetNull()); }, kV,
       "Handed in NULL lvTypeName", "CKeltorPool::ParseScript", "CKeltorPool_Scripts"},
      {"unknown script type",
       [](CKeltorPool* p) { p->ParseScript(p->GetString("noSuchScript").get(), CParseContext(p), p->GetNull()); },
       kZ, "Invalid script type ", "CKeltorPool::ParseScript", "CKeltorPool"},
      {"query profiler", [](CKeltorPool* p) { p->CreateQueryProfiler(); }, kZ,
       "Query profiler not available for this configuration (debug only)", "CKeltorPool::CreateQueryProfiler",
       "CKeltorPool"},
      {"debug text", [](CKeltorPool* p) { p->ToDebugCStr(nullptr); }, kV, "Handed in NULL lvValue",
       "CKeltorPool::ToDebugCStr", "CKeltorPool_Memory"},
      {"string", [](CKeltorPool* p) { p->GetString(static_cast<const char*>(nullptr)); }, kV,
       "Handed in NULL szValue", "CKeltorPool::GetString", "CKeltorPool"},
      {"interned int", [](CKeltorPool* p) { p->GetInternedInt(5000); }, kV,
       "nIndex < (int) CKVInt::NUM_INTERNED_INTS is false", "CKeltorPool::GetInternedInt", "CKeltorPool"},
      {"locale", [](CKeltorPool* p) { p->SetLocale(nullptr); }, kV, "Handed in NULL lvLocale",
       "CKeltorPool::SetLocale", "CKeltorPool"},
      {"builtin query", [](CKeltorPool* p) { p->AddBuiltinQuery(nullptr, PFKeltorCall(nullptr)); }, kV,
       "Handed in NULL szName", "CKeltorPool::AddBuiltinQuery", "CKeltorPool_Builtins"},
  };
  for (const Case& rCase : arrCases) {
    SCOPED_TRACE(rCase.szWhat);
    LogCapture capture;
    rCase.fnCall(m_pPool);
    const std::vector<LogRecord> vecRecords = capture.Records();
    const LogRecord* pFound = nullptr;
    for (const LogRecord& r : vecRecords)
      if (r.strText.rfind(rCase.szText, 0) == 0) pFound = &r;
    ASSERT_NE(pFound, nullptr) << "not logged: " << rCase.szText;
    EXPECT_EQ(pFound->strSource, rCase.szSource);
    EXPECT_EQ(pFound->strFunction, rCase.szFunction);
    EXPECT_EQ(pFound->strFile, rCase.szFile);
  }
}

}  // namespace
}  // namespace zt::test
