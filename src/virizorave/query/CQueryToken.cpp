#include "virizorave/query/CQueryToken.h"

#include <iterator>

#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// Indexed by kind. Comments print as identifiers: the parser never reports one, it skips them.
constexpr const char* s_arrTypeNames[] = {
    "ERROR",
    "END_OF_INPUT",
    "NEWLINE",
    "OBJECT_DESC",
    "IDENTIFIER",
    "IDENTIFIER",
    "self",
    "LITERAL",
    "QUERY",
    "let",
    "find",
    "filter",
    "map",
    "sortAscending",
    "sortDescending",
    "if",
    "switch",
    "case",
    "default",
    "=",
    "(",
    ")",
    "[",
    "]",
    "{",
    "}",
    ".",
    ",",
    ":",
    "AND",
    "OR",
    "==",
    "!",
    "!=",
    "LT",
    "LTE",
    "GT",
    "GTE",
    "+",
    "-",
    "*",
    "/",
    "%",
    "COUNT",
};
static_assert(std::size(s_arrTypeNames) == CQueryToken::TOKEN_TYPE_COUNT + 1, "one name per kind");

}  // namespace

const char* CQueryToken::GetTypeName(int32_t eType) {
  if (eType < 0 || eType > TOKEN_TYPE_COUNT) return "<unknown>";
  return s_arrTypeNames[eType];
}

void CQueryToken::OutputDebugInfo() const {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_INFO)) return;
  const char* szResource = CKVString::CStr(m_objPosition.m_lvResourceName.get());
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%2d %-20s %s from %s(%d:%d)", m_eType, GetTypeName(),
         CKeltorValue::SafeToDebugString(m_kvValue.get()).c_str(), szResource ? szResource : "", m_objPosition.m_nLine,
         m_objPosition.m_nColumn);
}
