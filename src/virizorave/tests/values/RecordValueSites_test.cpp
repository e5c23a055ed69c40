// The creation and conversion reports of the record values are made by shared helpers; a log line
// must still name the record's own function and file.
#include <functional>

#include "virizorave/tests/values/RecordValueTestSupport.h"

namespace zt::test {
namespace {

class RecordValueSitesTest : public RecordsTest {
 protected:
  // The one record of a call that must fail with a report on rSource.
  LogRecord OnlyReport(const CLogSource& rSource, const std::function<bool()>& fnFails) {
    LogCapture capture;
    EXPECT_TRUE(fnFails());
    std::vector<LogRecord> vecRecords;
    for (const LogRecord& r : capture.Records())
      if (r.strSource == rSource.GetName().c_str()) vecRecords.push_back(r);
    EXPECT_EQ(vecRecords.size(), 1u);
    return vecRecords.empty() ? LogRecord{} : vecRecords[0];
  }
};

TEST_F(RecordValueSitesTest, ANullPoolIsReportedByTheCreateItWasHandedTo) {
  struct Case {
    const char* szFunction;
    const char* szFile;
    const char* szText;
    std::function<bool()> fnFails;
  };
  const Case aCases[] = {
      {"CKVColor::Create", "CKVColor", "Handed in NULL lpObjPool", [] { return !CKVColor::Create(nullptr, CColor()); }},
      {"CKVFloat::Create", "CKVFloat", "Handed in NULL lpObjPool", [] { return !CKVFloat::Create(nullptr, 1.0f); }},
      {"CKVVec3D::Create", "CKVVec3D", "Handed in NULL lpObjPool", [] { return !CKVVec3D::Create(nullptr, CZTVec3D()); }},
      {"CKVDate::CreateEmptyValueImpl", "CKVDate", "Handed in NULL pPool", [] { return !CKVDate::CreateEmptyValueImpl(nullptr); }},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.szFunction);
    const LogRecord record = OnlyReport(GetVerificationLogSource(), c.fnFails);
    EXPECT_EQ(record.strFunction, c.szFunction);
    EXPECT_EQ(record.strFile, c.szFile);
    EXPECT_NE(record.strText.find(c.szText), std::string::npos) << record.strText;
  }
}

TEST_F(RecordValueSitesTest, AFailedTypeArgumentIsLoggedByTheConstructorUnderItsOwnNames) {
  struct Case {
    const char* szFunction;
    const char* szText;
    KeltorPtr<CKeltorValue> (*pfConstructor)(CKeltorPool*, CKVType*, const CKeltorArray&);
  };
  const Case aCases[] = {
      {"CKVColor::Constructor", "ERROR (lvSelfConvertResult): NULL VALUE", &CKVColor::Constructor},
      {"CKVDateTime::Constructor", "ERROR (lvSelfConvertResult): NULL VALUE", &CKVDateTime::Constructor},
      {"CKVVec2D::Constructor", "ERROR (lvConvertResult): NULL VALUE", &CKVVec2D::Constructor},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.szFunction);
    ScopedLogLevel level(g_LogSrc_KeltorVerification, ZT_LOG_ERROR);
    LogCapture capture;
    EXPECT_FALSE(c.pfConstructor(m_pPool, nullptr, Args({})));
    bool bFound = false;
    for (const LogRecord& r : capture.Records()) {
      if (r.strText != c.szText) continue;
      bFound = true;
      EXPECT_EQ(r.strFunction, c.szFunction);
    }
    EXPECT_TRUE(bFound);
  }
}

}  // namespace
}  // namespace zt::test
