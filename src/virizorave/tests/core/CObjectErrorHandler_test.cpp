// The object error handler: the three shapes of its log line and its error count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/core/CObjectErrorHandler.h"
#include "virizorave/tests/values/RecordValueTestSupport.h"

namespace zt::test {
namespace {

class ObjectErrorHandlerTest : public RecordsTest {
 protected:
  CObjectError Error(const char* szFile, int32_t nLine, int32_t nColumn) const {
    return {"Error", szFile ? m_pPool->GetString(szFile) : nullptr, nLine, nColumn, m_pPool->GetString("M")};
  }
};

TEST_F(ObjectErrorHandlerTest, EachRecordIsOneErrorLineShapedByWhatIsKnown) {
  struct Case {
    CObjectError error;
    const char* szExpected;
  };
  const Case cases[] = {
      {Error("F", 12, -1), "Error in file F near line 12: M"},
      {Error("F", 12, 7), "Error in file F near (12, 7): M"},
      {Error("F", 0, 0), "Error in file F near (0, 0): M"},
      {Error("F", -1, 7), "Error in file F: M"},
      {Error(nullptr, 12, 7), "Error: M"},
      {Error(nullptr, -1, -1), "Error: M"},
  };
  CObjectErrorHandler handler;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szExpected);
    LogCapture capture;
    handler.HandleError(c.error);
    const std::vector<LogRecord> records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].strText, c.szExpected);
    EXPECT_EQ(records[0].strSource, "Virizorave");
    EXPECT_EQ(records[0].nLevel, 1);
    EXPECT_EQ(records[0].strFunction, "CObjectErrorHandler::HandleError");
    EXPECT_EQ(records[0].strFile, "CObjectErrorHandler");
  }
  EXPECT_EQ(handler.GetErrorCount(), 0);  // handling alone counts nothing
}

// A handler that keeps the records instead of logging them; the base still counts.
class CollectingHandler : public CObjectErrorHandler {
 public:
  void HandleError(const CObjectError& rError) override { m_vecLines.push_back(rError.nLine); }
  std::vector<int32_t> m_vecLines;
};

TEST_F(ObjectErrorHandlerTest, ReportsCountUntilResetWhateverHandlesThem) {
  CObjectErrorHandler handler;
  CollectingHandler collector;
  LogCapture capture;
  for (int32_t nLine : {1, 2, 3}) {
    handler.ReportError(Error("F", nLine, -1));
    collector.ReportError(Error("F", nLine, -1));
  }
  EXPECT_EQ(handler.GetErrorCount(), 3);
  EXPECT_EQ(collector.GetErrorCount(), 3);
  EXPECT_EQ(collector.m_vecLines, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(capture.Count("Error in file F near line 2: M"), 1u);
  EXPECT_EQ(capture.Records().size(), 3u);
  handler.ResetErrorCount();
  EXPECT_EQ(handler.GetErrorCount(), 0);
}

}  // namespace
}  // namespace zt::test
