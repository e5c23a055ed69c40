#include "ztcommon/CFormatString.h"

#include "ztcommon/ZTLogSources.h"

#define ZT_FORMAT_LOG(level, function, ...) \
  ZT_LOG_AT(g_LogSrc_ZTCommon, level, (zt::LogSiteName{function, "CFormatString"}), __VA_ARGS__)

bool CFormatStringVariables::AddValue(const CZTString& strName, const CZTString& strValue) {
  if (!m_mapValues.emplace(strName, strValue).second) {
    ZT_FORMAT_LOG(ZT_LOG_ERROR, "CFormatStringVariables::AddValue", "Already had value for variable %s",
                  strName.c_str());
    return false;
  }
  return true;
}

bool CFormatStringVariables::HasValue(const CZTString& strName) const { return m_mapValues.count(strName) != 0; }

bool CFormatStringVariables::GetValue(const CZTString& strName, CZTString* pValue) const {
  if (!ZT_CHECK_HANDED_IN(pValue)) return false;
  const auto it = m_mapValues.find(strName);
  if (it == m_mapValues.end()) {
    ZT_FORMAT_LOG(ZT_LOG_ERROR, "CFormatStringVariables::GetValue", "Didn't have value for variable %s",
                  strName.c_str());
    return false;
  }
  *pValue = it->second;
  return true;
}

void CFormatStringVariables::OutputDebugInfo() const {
  static const char* const kFunction = "CFormatStringVariables::OutputDebugInfo";
  ZT_FORMAT_LOG(ZT_LOG_INFO, kFunction, "Variables:");
  for (const auto& [strName, strValue] : m_mapValues)
    ZT_FORMAT_LOG(ZT_LOG_INFO, kFunction, "    \"%s\" - > \"%s\"", strName.c_str(), strValue.c_str());
}

CFormatString* CFormatString::Parse(const CZTString& strFormat) {
  std::vector<CZTString> vecNames;
  bool bInside = false;
  std::size_t nOpen = 0;
  for (std::size_t i = 0; i < strFormat.size(); ++i) {
    if (strFormat[i] != kDelimiter) continue;
    if (!bInside) {
      bInside = true;
      nOpen = i;
    } else {
      bInside = false;
      if (i > nOpen + 1) vecNames.push_back(strFormat.substr(nOpen + 1, i - nOpen - 1));
    }
  }
  if (bInside) {
    ZT_FORMAT_LOG(ZT_LOG_ERROR, "CFormatString::Parse", "Had an extra delimiter %c in string.", kDelimiter);
    return nullptr;
  }
  return new CFormatString(strFormat, std::move(vecNames));
}

bool CFormatString::GetVariableNames(std::vector<CZTString>* pOut) const {
  if (!ZT_CHECK_HANDED_IN(pOut)) return false;
  *pOut = m_arrVariableNames;
  return true;
}

bool CFormatString::BuildFormattedString(const CFormatStringVariables& vars, CZTString* pOut) const {
  static const char* const kFunction = "CFormatString::BuildFormattedString";
  if (!ZT_CHECK_HANDED_IN(pOut)) return false;
  CZTString strOutput;
  std::size_t nTextStart = 0;  // just past the last delimiter that closed a variable or an "@@"
  bool bInside = false;
  std::size_t nOpen = 0;
  for (std::size_t i = 0; i < m_strFormat.size(); ++i) {
    if (m_strFormat[i] != kDelimiter) continue;
    if (!bInside) {
      strOutput.append(m_strFormat, nTextStart, i - nTextStart);
      bInside = true;
      nOpen = i;
    } else if (i == nOpen + 1) {
      strOutput += kDelimiter;
      bInside = false;
      nTextStart = i + 1;
    } else {
      const CZTString strName = m_strFormat.substr(nOpen + 1, i - nOpen - 1);
      if (!vars.HasValue(strName)) {
        ZT_FORMAT_LOG(ZT_LOG_ERROR, kFunction, "Variables didn't have value for variable \"%s\"", strName.c_str());
        return false;
      }
      CZTString strValue;
      if (!vars.GetValue(strName, &strValue)) {
        ZT_FORMAT_LOG(ZT_LOG_ERROR, kFunction, "Failed to get value for variable \"%s\"", strName.c_str());
        return false;
      }
      strOutput += strValue;
      bInside = false;
      nTextStart = i + 1;
    }
  }
  if (bInside) {
    ZT_FORMAT_LOG(ZT_LOG_ERROR, kFunction, "Missing closing delimiter \"%c\" in format string \"%s\"", kDelimiter,
                  m_strFormat.c_str());
    return false;
  }
  strOutput.append(m_strFormat, nTextStart, CZTString::npos);
  *pOut = std::move(strOutput);
  return true;
}
