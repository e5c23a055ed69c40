// Format strings: a text with named variables between "@" delimiters, filled in from a set of
// name-value pairs. "@@" outside a variable stands for one literal "@".
//
//   zt::IntrusivePtr<CFormatString> spFormat(CFormatString::Parse("Turn @turn@ of @maxturns@"));
//   CFormatStringVariables vars;
//   vars.AddValue("turn", "3");
//   vars.AddValue("maxturns", "10");
//   CZTString str;
//   if (spFormat && spFormat->BuildFormattedString(vars, &str)) ...   // "Turn 3 of 10"
//
// A parsed format never changes and may be shared by count.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "ztcommon/CRefObject.h"
#include "ztcommon/CZTString.h"

class CFormatStringVariables {
 public:
  // False, keeping the old value, when the name already has one.
  bool AddValue(const CZTString& strName, const CZTString& strValue);
  bool HasValue(const CZTString& strName) const;
  bool GetValue(const CZTString& strName, CZTString* pValue) const;
  // Lists the pairs at level 7, in no particular order.
  void OutputDebugInfo() const;

 private:
  struct Hash {
    std::size_t operator()(const CZTString& str) const { return std::hash<std::string_view>()(str); }
  };
  std::unordered_map<CZTString, CZTString, Hash> m_mapValues;
};

class CFormatString : public CRefObject {
 public:
  static constexpr char kDelimiter = '@';

  // A new format string with no holder yet, or null (logged) when a variable is not closed.
  static CFormatString* Parse(const CZTString& strFormat);

  // The variable names in the order they occur, repeats included.
  bool GetVariableNames(std::vector<CZTString>* pOut) const;
  // Fills in every variable; on failure *pOut is left as it was. Values are inserted as they are.
  bool BuildFormattedString(const CFormatStringVariables& vars, CZTString* pOut) const;

  const CZTString& GetFormat() const { return m_strFormat; }

 private:
  CFormatString(const CZTString& strFormat, std::vector<CZTString> vecNames)
      : m_strFormat(strFormat), m_arrVariableNames(std::move(vecNames)) {}

  CZTString m_strFormat;
  std::vector<CZTString> m_arrVariableNames;
};
