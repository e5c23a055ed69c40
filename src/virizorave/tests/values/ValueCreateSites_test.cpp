// Create functions share one allocation helper; its reports must still name the Create that was
// called, and a Create that checks several arguments reports the pool first.
#include <functional>
#include <string>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "testsupport/LogCapture.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/containers/CKVIterEmpty.h"
#include "virizorave/containers/CKVIterIndexedContainer.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/values/CKVRandomEngine.h"

namespace zt::test {
namespace {

struct SiteCase {
  const char* szFunction;
  const char* szFile;
  const char* szText;
  std::function<bool(CKeltorPool*)> fnFails;
};

class ValueCreateSitesTest : public PoolTest {
 protected:
  void ExpectOnlyReport(const CLogSource& rSource, const SiteCase& c) {
    SCOPED_TRACE(c.szFunction);
    LogCapture capture;
    EXPECT_TRUE(c.fnFails(m_pPool));
    std::vector<LogRecord> vecRecords;
    for (const LogRecord& r : capture.Records())
      if (r.strSource == rSource.GetName().c_str()) vecRecords.push_back(r);
    ASSERT_EQ(vecRecords.size(), 1u);
    EXPECT_EQ(vecRecords[0].strFunction, c.szFunction);
    EXPECT_EQ(vecRecords[0].strFile, c.szFile);
    EXPECT_NE(vecRecords[0].strText.find(c.szText), std::string::npos) << vecRecords[0].strText;
  }
};

TEST_F(ValueCreateSitesTest, ANullPoolIsReportedByTheCreateItWasHandedTo) {
  const SiteCase aCases[] = {
      {"CKVBool::Create", "CKVBool", "Handed in NULL lpObjPool", [](CKeltorPool*) { return !CKVBool::Create(nullptr, true); }},
      {"CKVIterEmpty::Create", "CKVIterEmpty", "Handed in NULL lpObjPool", [](CKeltorPool*) { return !CKVIterEmpty::Create(nullptr); }},
      {"CKVMap::Create", "CKVMap", "Handed in NULL lpObjPool", [](CKeltorPool*) { return !CKVMap::Create(nullptr); }},
      {"CKVFormatString::Create", "CKVFormatString", "Handed in NULL lpObjPool",
       [](CKeltorPool*) { return !CKVFormatString::Create(nullptr); }},
      {"CKVRandomEngine::CreateFromStateText", "CKVRandomEngine", "Handed in NULL lpObjPool",
       [](CKeltorPool*) { return !CKVRandomEngine::CreateFromStateText(nullptr, "1"); }},
      // Both arguments are missing: the pool is the one reported.
      {"CKVIterIndexedContainer::Create", "CKVIterIndexedContainer", "Handed in NULL lpObjPool",
       [](CKeltorPool*) { return !CKVIterIndexedContainer::Create(nullptr, nullptr); }},
  };
  for (const SiteCase& c : aCases) ExpectOnlyReport(GetVerificationLogSource(), c);
}

}  // namespace
}  // namespace zt::test
