// CObjectErrorHandler: counts the content errors met while modules load and objects are made, and
// writes each to the log with where it came from, without stopping the load.
//
//   CObjectError error{"Error", lvFile, 12, -1, lvMessage};
//   handler.ReportError(error);      // "Error in file F near line 12: M"; the count is now 1
//
// Callers compare the count before and after a phase to learn whether it reported errors. A
// derived handler may replace HandleError; the base keeps the count either way.
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"
#include "ztcommon/CZTString.h"

class CKVString;

struct CObjectError {
  CZTString strKind;              // "Error" for the engine's own reports
  KeltorPtr<CKVString> lvFile;    // null when unknown
  int32_t nLine = -1;             // -1 when unknown
  int32_t nColumn = -1;           // -1 when unknown
  KeltorPtr<CKVString> lvMessage;
};

class CObjectErrorHandler {
 public:
  CObjectErrorHandler() = default;
  CObjectErrorHandler(const CObjectErrorHandler&) = delete;
  CObjectErrorHandler& operator=(const CObjectErrorHandler&) = delete;
  virtual ~CObjectErrorHandler() = default;

  virtual void ResetErrorCount() { m_nErrorCount = 0; }
  // Writes the record at level 1 on "Virizorave"; the count is not touched.
  virtual void HandleError(const CObjectError& rError);

  // Counts the record, then hands it to HandleError.
  void ReportError(const CObjectError& rError);
  int32_t GetErrorCount() const { return m_nErrorCount; }

 private:
  int32_t m_nErrorCount = 0;
};
