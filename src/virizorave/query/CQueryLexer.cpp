#include "virizorave/query/CQueryLexer.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/core/CKVNull.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVColor.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// Character classes of the C locale on the byte taken as unsigned: no byte of 128 or more is a
// letter, digit or blank, whatever locale the host program set.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

struct CKeyword {
  int32_t eType;
  const CKeltorTypeData* pValueType;  // null: the token carries no value
};

// Built once under the one-time initialisation of a function-local static, so that lexers on
// several engine contexts' threads only ever read it.
const std::unordered_map<std::string_view, CKeyword>& GetKeywordTable() {
  static const std::unordered_map<std::string_view, CKeyword> s_mapKeywords = [] {
    const CKeltorTypeData* pString = CKVString::GetStaticTypeData();
    const CKeltorTypeData* pBool = CKVBool::GetStaticTypeData();
    return std::unordered_map<std::string_view, CKeyword>{
        {"AND", {CQueryToken::TOKEN_TYPE_AND, nullptr}},
        {"OR", {CQueryToken::TOKEN_TYPE_OR, nullptr}},
        {"GT", {CQueryToken::TOKEN_TYPE_GT, nullptr}},
        {"GTE", {CQueryToken::TOKEN_TYPE_GTE, nullptr}},
        {"LT", {CQueryToken::TOKEN_TYPE_LT, nullptr}},
        {"LTE", {CQueryToken::TOKEN_TYPE_LTE, nullptr}},
        {"let", {CQueryToken::TOKEN_TYPE_LET, nullptr}},
        {"find", {CQueryToken::TOKEN_TYPE_FIND, nullptr}},
        {"filter", {CQueryToken::TOKEN_TYPE_FILTER, nullptr}},
        {"map", {CQueryToken::TOKEN_TYPE_MAP, nullptr}},
        {"sortAscending", {CQueryToken::TOKEN_TYPE_SORT_ASCENDING, nullptr}},
        {"sortDescending", {CQueryToken::TOKEN_TYPE_SORT_DESCENDING, nullptr}},
        {"if", {CQueryToken::TOKEN_TYPE_IF, nullptr}},
        {"switch", {CQueryToken::TOKEN_TYPE_SWITCH, nullptr}},
        {"case", {CQueryToken::TOKEN_TYPE_CASE, nullptr}},
        {"default", {CQueryToken::TOKEN_TYPE_DEFAULT, nullptr}},
        {"self", {CQueryToken::TOKEN_TYPE_SELF, pString}},
        {"null", {CQueryToken::TOKEN_TYPE_LITERAL, CKVNull::GetStaticTypeData()}},
        {"true", {CQueryToken::TOKEN_TYPE_LITERAL, pBool}},
        {"false", {CQueryToken::TOKEN_TYPE_LITERAL, pBool}},
    };
  }();
  return s_mapKeywords;
}

// The kinds of the characters that are a token on their own.
int32_t SingleCharTokenType(char c) {
  switch (c) {
    case '%': return CQueryToken::TOKEN_TYPE_MODULUS;
    case '(': return CQueryToken::TOKEN_TYPE_OPEN_PAREN;
    case ')': return CQueryToken::TOKEN_TYPE_CLOSE_PAREN;
    case '*': return CQueryToken::TOKEN_TYPE_MULTIPLY;
    case '+': return CQueryToken::TOKEN_TYPE_PLUS;
    case ',': return CQueryToken::TOKEN_TYPE_COMMA;
    case '-': return CQueryToken::TOKEN_TYPE_MINUS;
    case ':': return CQueryToken::TOKEN_TYPE_COLON;
    case '?': return CQueryToken::TOKEN_TYPE_QUERY;
    case '[': return CQueryToken::TOKEN_TYPE_OPEN_BRACKET;
    case ']': return CQueryToken::TOKEN_TYPE_CLOSE_BRACKET;
    case '{': return CQueryToken::TOKEN_TYPE_OPEN_BRACE;
    case '}': return CQueryToken::TOKEN_TYPE_CLOSE_BRACE;
    default: return -1;
  }
}

// The object descriptions that documents embed among script text. Their class is written by a
// later step; until then the built-in type of that name has only its record, which the class will
// take over under the same name, so the test holds either way.
bool IsBlueprintObject(const CKeltorValue* kvSource) {
  static const CKeltorTypeData* const s_pBlueprintType = CKeltorPool::FindBuiltinTypeRecord("BlueprintObject");
  return s_pBlueprintType && kvSource->IsInstanceOfTypeData(s_pBlueprintType);
}

// Lexer states.
enum : int32_t {
  STATE_START = 0,
  STATE_WORD = 1,
  STATE_SINGLE_QUOTED = 2,
  STATE_SINGLE_QUOTED_ESCAPE = 3,
  STATE_DOUBLE_QUOTED = 4,
  STATE_DOUBLE_QUOTED_ESCAPE = 5,
  STATE_INTEGER = 6,
  STATE_LEADING_DOT = 7,
  STATE_DECIMAL_POINT = 8,
  STATE_FRACTION = 9,
  STATE_EXPONENT_MARKER = 10,
  STATE_EXPONENT_SIGN = 11,
  STATE_EXPONENT = 12,
  STATE_COLOR = 13,
  STATE_COMMENT = 14,
};

}  // namespace

CQueryLexer::CQueryLexer(CKeltorValue* kvIterSources, const CParseContext& rContext)
    : m_kvIterSources(kvIterSources), m_objTokenStart(rContext), m_objContext(rContext) {}

char CQueryLexer::ReadChar() {
  if (!m_szRead || *m_szRead == '\0') return '\0';
  ++m_objContext.m_nColumn;
  ++m_objContext.m_nCharOffset;
  return *m_szRead++;
}

void CQueryLexer::GiveBackChar() {
  if (!m_szRead || m_szRead == m_szSourceStart) return;
  --m_szRead;
  --m_objContext.m_nColumn;
  --m_objContext.m_nCharOffset;
}

void CQueryLexer::StartToken() {
  m_strText.clear();
  m_objTokenStart = m_objContext;
}

void CQueryLexer::GetNextToken(CQueryToken& rToken) {
  StartToken();
  for (;;) {
    const char c = ReadChar();
    switch (m_nState) {
      case STATE_START: {
        if (c == '\0') {
          if (StepToNextSource(rToken)) return;
          StartToken();
          continue;
        }
        if (c == '\n') {
          ++m_objContext.m_nLine;
          m_objContext.m_nColumn = 1;
          return MakeToken(rToken, CQueryToken::TOKEN_TYPE_NEWLINE, nullptr);
        }
        if (const int32_t eType = SingleCharTokenType(c); eType >= 0) return MakeToken(rToken, eType, nullptr);
        if (IsBlank(c)) continue;
        if (IsLetter(c)) {
          m_strText += c;
          m_nState = STATE_WORD;
          continue;
        }
        if (IsDigit(c)) {
          m_strText += c;
          m_nState = STATE_INTEGER;
          continue;
        }
        switch (c) {
          case '!':
          case '<':
          case '>':
          case '=': {
            // Each pairs with a following '=' or stands alone.
            const char cNext = ReadChar();
            const bool bPaired = cNext == '=';
            if (!bPaired && cNext != '\0') GiveBackChar();
            int32_t eType = CQueryToken::TOKEN_TYPE_ERROR;
            if (c == '!') eType = bPaired ? CQueryToken::TOKEN_TYPE_NOT_EQUAL : CQueryToken::TOKEN_TYPE_NOT;
            if (c == '<') eType = bPaired ? CQueryToken::TOKEN_TYPE_LTE : CQueryToken::TOKEN_TYPE_LT;
            if (c == '>') eType = bPaired ? CQueryToken::TOKEN_TYPE_GTE : CQueryToken::TOKEN_TYPE_GT;
            if (c == '=') eType = bPaired ? CQueryToken::TOKEN_TYPE_EQUAL : CQueryToken::TOKEN_TYPE_ASSIGN;
            return MakeToken(rToken, eType, nullptr);
          }
          case '&':
          case '|': {
            const char cNext = ReadChar();
            if (cNext == c)
              return MakeToken(rToken, c == '&' ? CQueryToken::TOKEN_TYPE_AND : CQueryToken::TOKEN_TYPE_OR, nullptr);
            if (cNext != '\0') GiveBackChar();
            return BuildErrorMessage(
                rToken, c == '&' ? "& must be followed by a second &" : "| must be followed by a second |");
          }
          case '/': {
            const char cNext = ReadChar();
            if (cNext == '/') {
              m_nState = STATE_COMMENT;
              continue;
            }
            if (cNext != '\0') GiveBackChar();
            return MakeToken(rToken, CQueryToken::TOKEN_TYPE_DIVIDE, nullptr);
          }
          case '"': m_nState = STATE_DOUBLE_QUOTED; continue;
          case '\'': m_nState = STATE_SINGLE_QUOTED; continue;
          case '#':
            m_strText += c;
            m_nState = STATE_COLOR;
            continue;
          case '.':
            m_strText += c;
            m_nState = STATE_LEADING_DOT;
            continue;
          default: return BuildCharError(rToken, "Invalid character '", c, "'");
        }
      }

      case STATE_WORD: {
        if (c == '_' || IsLetter(c) || IsDigit(c)) {
          m_strText += c;
          continue;
        }
        if (c != '\0') GiveBackChar();
        const auto& rKeywords = GetKeywordTable();
        const auto it = rKeywords.find(std::string_view(m_strText));
        if (it == rKeywords.end())
          return MakeToken(rToken, CQueryToken::TOKEN_TYPE_IDENTIFIER, CKVString::GetStaticTypeData());
        return MakeToken(rToken, it->second.eType, it->second.pValueType);
      }

      case STATE_SINGLE_QUOTED:
      case STATE_DOUBLE_QUOTED: {
        const bool bDouble = m_nState == STATE_DOUBLE_QUOTED;
        if (c == (bDouble ? '"' : '\''))
          return MakeToken(rToken, CQueryToken::TOKEN_TYPE_LITERAL, CKVString::GetStaticTypeData());
        if (c == '\\') {
          m_nState = bDouble ? STATE_DOUBLE_QUOTED_ESCAPE : STATE_SINGLE_QUOTED_ESCAPE;
          continue;
        }
        if (c == '\0') {
          return BuildErrorMessage(rToken, bDouble ? "Never found end of double quoted string."
                                                   : "Never found end of single quoted string.");
        }
        m_strText += c;
        continue;
      }

      case STATE_SINGLE_QUOTED_ESCAPE:
      case STATE_DOUBLE_QUOTED_ESCAPE: {
        const bool bDouble = m_nState == STATE_DOUBLE_QUOTED_ESCAPE;
        if (c == '"' || c == '\'' || c == '\\') {
          m_strText += c;
        } else if (c == 'n') {
          m_strText += '\n';
        } else {
          return BuildCharError(rToken, "Invalid escaped '", c,
                                bDouble ? "' in double-quoted string" : "' in single-quoted string");
        }
        m_nState = bDouble ? STATE_DOUBLE_QUOTED : STATE_SINGLE_QUOTED;
        continue;
      }

      case STATE_INTEGER: {
        if (IsDigit(c)) {
          m_strText += c;
          continue;
        }
        if (c == '.') {
          m_strText += c;
          m_nState = STATE_DECIMAL_POINT;
          continue;
        }
        if (c == 'i') {
          const char cSix = ReadChar();
          const char cFour = cSix == '6' ? ReadChar() : '\0';
          if (cFour == '4') return MakeToken(rToken, CQueryToken::TOKEN_TYPE_LITERAL, CKVInt64::GetStaticTypeData());
          // Not the suffix: the integer ends before the i.
          if (cFour != '\0') GiveBackChar();
          if (cSix != '\0') GiveBackChar();
          GiveBackChar();
          return MakeToken(rToken, CQueryToken::TOKEN_TYPE_LITERAL, CKVInt::GetStaticTypeData());
        }
        if (c != '\0') GiveBackChar();
        return MakeToken(rToken, CQueryToken::TOKEN_TYPE_LITERAL, CKVInt::GetStaticTypeData());
      }

      case STATE_LEADING_DOT: {
        if (IsDigit(c)) {
          m_strText += c;
          m_nState = STATE_FRACTION;
          continue;
        }
        if (c != '\0') GiveBackChar();
        return MakeToken(rToken, CQueryToken::TOKEN_TYPE_DOT, nullptr);
      }

      case STATE_DECIMAL_POINT: {
        if (IsDigit(c)) {
          m_strText += c;
          m_nState = STATE_FRACTION;
          continue;
        }
        return BuildCharError(rToken, "Found character '", c, "' after decimal place.  Expected digit.");
      }

      case STATE_FRACTION:
      case STATE_EXPONENT: {
        if (IsDigit(c)) {
          m_strText += c;
          continue;
        }
        if (m_nState == STATE_FRACTION && (c == 'e' || c == 'E')) {
          m_strText += c;
          m_nState = STATE_EXPONENT_MARKER;
          continue;
        }
        if (c != '\0') GiveBackChar();
        return MakeToken(rToken, CQueryToken::TOKEN_TYPE_LITERAL, CKVFloat::GetStaticTypeData());
      }

      case STATE_EXPONENT_MARKER: {
        if (IsDigit(c) || c == '+' || c == '-') {
          m_strText += c;
          m_nState = IsDigit(c) ? STATE_EXPONENT : STATE_EXPONENT_SIGN;
          continue;
        }
        return BuildCharError(rToken, "Found character '", c, "' after exponent marker.  Expected digit or sign.");
      }

      case STATE_EXPONENT_SIGN: {
        if (IsDigit(c)) {
          m_strText += c;
          m_nState = STATE_EXPONENT;
          continue;
        }
        return BuildCharError(rToken, "Found character '", c, "' after exponent sign.  Expected digit.");
      }

      case STATE_COLOR: {
        if (IsHexDigit(c)) {
          m_strText += c;
          continue;
        }
        if (c != '\0') GiveBackChar();
        return MakeToken(rToken, CQueryToken::TOKEN_TYPE_LITERAL, CKVColor::GetStaticTypeData());
      }

      case STATE_COMMENT: {
        if (c == '\0' || c == '\n') {
          // The line feed stays for the NEWLINE token that follows the comment.
          if (c == '\n') GiveBackChar();
          return MakeToken(rToken, CQueryToken::TOKEN_TYPE_COMMENT, CKVString::GetStaticTypeData());
        }
        m_strText += c;
        continue;
      }

      default:
        // Unreachable: every state is handled above. Start afresh rather than loop.
        return BuildErrorMessage(rToken, "Invalid lexer state");
    }
  }
}

void CQueryLexer::AdvanceSource(CQueryToken& rToken) {
  if (!StepToNextSource(rToken)) GetNextToken(rToken);
}

bool CQueryLexer::StepToNextSource(CQueryToken& rToken) {
  if (!m_kvIterSources) {
    MakeToken(rToken, CQueryToken::TOKEN_TYPE_END_OF_INPUT, nullptr);
    return true;
  }
  KeltorValuePtr kvSource = keltor::GetNext(m_kvIterSources.get());
  if (!ZT_CHECK_NOT_NULL(kvSource) || kvSource->IsEndOfIter()) {
    MakeToken(rToken, CQueryToken::TOKEN_TYPE_END_OF_INPUT, nullptr);
    return true;
  }
  if (const CKVString* kvString = KeltorCast<CKVString>(kvSource.get())) {
    m_szSourceStart = m_szRead = kvString->GetChars();
    m_kvCurrentSource = std::move(kvSource);
    return false;
  }
  if (IsBlueprintObject(kvSource.get())) {
    rToken = CQueryToken(m_objTokenStart, CQueryToken::TOKEN_TYPE_OBJECT_DESC, std::move(kvSource));
    m_nState = STATE_START;
    return true;
  }
  BuildError(rToken, "Invalid source object %s", CKeltorValue::SafeToDebugString(kvSource.get()).c_str());
  return true;
}

void CQueryLexer::MakeToken(CQueryToken& rToken, int32_t eType, const CKeltorTypeData* pValueType) {
  m_nState = STATE_START;
  if (!pValueType) {
    rToken = CQueryToken(m_objTokenStart, eType, nullptr);
    return;
  }
  // The type descriptor is named by its process-wide index: a stable eight-digit identity.
  const char* szText = m_strText.c_str();
  const unsigned nTypeID = static_cast<unsigned>(pValueType->GetIndex());
  const char* szTypeName = pValueType->GetName();
  CKeltorPool* pPool = m_objContext.m_pPool;
  if (!pPool) {
    return BuildError(rToken,
                      "Context had NULL pool while converting token value '%s' into a keltor value of type 0x%08X %s",
                      szText, nTypeID, szTypeName);
  }
  CKVType* kvType = pPool->GetRegisteredType(pValueType);
  if (!kvType) {
    return BuildError(rToken,
                      "Got NULL type from pool while converting token value '%s' into a keltor value of type 0x%08X %s",
                      szText, nTypeID, szTypeName);
  }
  KeltorPtr<CKVString> kvText =
      pPool->GetString(CKeltorStringKey(m_strText.data(), static_cast<int32_t>(m_strText.size())));
  if (!kvText) {
    return BuildError(rToken,
                      "Failed to allocate CKVString while converting token value '%s' into a keltor value of type "
                      "0x%08X %s",
                      szText, nTypeID, szTypeName);
  }
  KeltorValuePtr kvValue = kvType->FromValueString(m_objTokenStart, kvText.get());
  if (KeltorIsFailure(kvValue)) {
    return BuildError(rToken, "Failed to convert token value '%s' into a keltor value of type 0x%08X %s", szText,
                      nTypeID, szTypeName);
  }
  rToken = CQueryToken(m_objTokenStart, eType, std::move(kvValue));
}

void CQueryLexer::BuildError(CQueryToken& rToken, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  BuildErrorV(rToken, szFormat, args);
  va_end(args);
}

void CQueryLexer::BuildErrorV(CQueryToken& rToken, const char* szFormat, va_list args) {
  m_nState = STATE_START;
  rToken = CQueryToken(m_objTokenStart, CQueryToken::TOKEN_TYPE_ERROR, nullptr);
  if (!szFormat) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Passed in NULL error string.");
    return;
  }
  CKeltorPool* pPool = m_objContext.m_pPool;
  if (!pPool) {
    if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
      const CZTString strMessage = StringPrintfV(szFormat, args);
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "No Pool to create wrapper for message: %s", strMessage.c_str());
    }
    return;
  }
  va_list argsCopy;
  va_copy(argsCopy, args);
  KeltorPtr<CKVString> kvMessage = CKVString::FormatV(pPool, szFormat, args);
  if (!kvMessage && g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
    const CZTString strMessage = StringPrintfV(szFormat, argsCopy);
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create string wrapper for %s", strMessage.c_str());
  }
  va_end(argsCopy);
  if (kvMessage) rToken = CQueryToken(m_objTokenStart, CQueryToken::TOKEN_TYPE_ERROR, std::move(kvMessage));
}

void CQueryLexer::BuildErrorMessage(CQueryToken& rToken, const char* szMessage) {
  m_nState = STATE_START;
  rToken = CQueryToken(m_objTokenStart, CQueryToken::TOKEN_TYPE_ERROR, nullptr);
  if (!szMessage) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Passed in NULL error string.");
    return;
  }
  CKeltorPool* pPool = m_objContext.m_pPool;
  if (!pPool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "No Pool to create wrapper for message: %s", szMessage);
    return;
  }
  KeltorPtr<CKVString> kvMessage = pPool->GetString(szMessage);
  if (!kvMessage) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create string wrapper for %s", szMessage);
    return;
  }
  rToken = CQueryToken(m_objTokenStart, CQueryToken::TOKEN_TYPE_ERROR, std::move(kvMessage));
}

void CQueryLexer::BuildCharError(CQueryToken& rToken, const char* szBefore, char c, const char* szAfter) {
  // The end of the source is written as \0: the character itself would cut the message short.
  if (c == '\0') return BuildError(rToken, "%s\\0%s", szBefore, szAfter);
  BuildError(rToken, "%s%c%s", szBefore, c, szAfter);
}

bool CQueryLexer::Tokenize(CKeltorValue* kvIterSources, const CParseContext& rObjContext,
                           std::vector<CQueryToken>& listTokens) {
  if (!ZT_CHECK_HANDED_IN(kvIterSources)) return false;
  CQueryLexer objLexer(kvIterSources, rObjContext);
  do {
    listTokens.emplace_back();
    objLexer.GetNextToken(listTokens.back());
  } while (listTokens.back().GetType() != CQueryToken::TOKEN_TYPE_END_OF_INPUT);
  return true;
}

void CQueryLexer::TestLexer(CKeltorValue* kvIterSources, const CParseContext& rContext) {
  CQueryLexer objLexer(kvIterSources, rContext);
  CQueryToken objToken;
  do {
    objLexer.GetNextToken(objToken);
    objToken.OutputDebugInfo();
  } while (objToken.GetType() != CQueryToken::TOKEN_TYPE_END_OF_INPUT);
}
