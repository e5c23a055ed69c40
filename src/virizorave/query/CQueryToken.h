// CQueryToken: one token of the query and script language as the lexer (CQueryLexer) hands it to
// the parser: its kind, the engine value it carries (a literal's value, a name, an error message,
// an embedded object description) and the parse context where the lexer began looking for it.
//
//   for (const CQueryToken& rToken : listTokens)
//     if (rToken.GetType() == CQueryToken::TOKEN_TYPE_LITERAL) Use(rToken.GetValue().get());
//
// The kind numbers are part of the language's contract (token dumps and syntax messages print
// them), so the enumeration is fixed; two kinds share the display name "IDENTIFIER".
#pragma once

#include <cstdint>
#include <utility>

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CParseContext.h"

class CQueryToken {
 public:
  enum ETokenType : int32_t {
    TOKEN_TYPE_ERROR = 0,  // value: the message
    TOKEN_TYPE_END_OF_INPUT = 1,
    TOKEN_TYPE_NEWLINE = 2,
    TOKEN_TYPE_OBJECT_DESC = 3,  // value: the embedded blueprint
    TOKEN_TYPE_COMMENT = 4,      // value: the text after the two slashes
    TOKEN_TYPE_IDENTIFIER = 5,   // value: the name
    TOKEN_TYPE_SELF = 6,         // value: the string "self"
    TOKEN_TYPE_LITERAL = 7,      // value: the literal's value
    TOKEN_TYPE_QUERY = 8,
    TOKEN_TYPE_LET = 9,
    TOKEN_TYPE_FIND = 10,
    TOKEN_TYPE_FILTER = 11,
    TOKEN_TYPE_MAP = 12,
    TOKEN_TYPE_SORT_ASCENDING = 13,
    TOKEN_TYPE_SORT_DESCENDING = 14,
    TOKEN_TYPE_IF = 15,
    TOKEN_TYPE_SWITCH = 16,
    TOKEN_TYPE_CASE = 17,
    TOKEN_TYPE_DEFAULT = 18,
    TOKEN_TYPE_ASSIGN = 19,
    TOKEN_TYPE_OPEN_PAREN = 20,
    TOKEN_TYPE_CLOSE_PAREN = 21,
    TOKEN_TYPE_OPEN_BRACKET = 22,
    TOKEN_TYPE_CLOSE_BRACKET = 23,
    TOKEN_TYPE_OPEN_BRACE = 24,
    TOKEN_TYPE_CLOSE_BRACE = 25,
    TOKEN_TYPE_DOT = 26,
    TOKEN_TYPE_COMMA = 27,
    TOKEN_TYPE_COLON = 28,
    TOKEN_TYPE_AND = 29,
    TOKEN_TYPE_OR = 30,
    TOKEN_TYPE_EQUAL = 31,
    TOKEN_TYPE_NOT = 32,
    TOKEN_TYPE_NOT_EQUAL = 33,
    TOKEN_TYPE_LT = 34,
    TOKEN_TYPE_LTE = 35,
    TOKEN_TYPE_GT = 36,
    TOKEN_TYPE_GTE = 37,
    TOKEN_TYPE_PLUS = 38,
    TOKEN_TYPE_MINUS = 39,
    TOKEN_TYPE_MULTIPLY = 40,
    TOKEN_TYPE_DIVIDE = 41,
    TOKEN_TYPE_MODULUS = 42,
    TOKEN_TYPE_COUNT = 43,  // never produced
  };

  // No pool, line 1, column 1, offset 0, kind ERROR, no value.
  CQueryToken() = default;
  CQueryToken(const CParseContext& rPosition, int32_t eType, KeltorValuePtr kvValue)
      : m_objPosition(rPosition), m_eType(eType), m_kvValue(std::move(kvValue)) {}

  int32_t GetType() const { return m_eType; }
  const KeltorValuePtr& GetValue() const { return m_kvValue; }
  // Where the lexer began looking for the token.
  const CParseContext& GetParseContext() const { return m_objPosition; }
  const char* GetTypeName() const { return GetTypeName(m_eType); }
  // "<unknown>" for a number outside the table.
  static const char* GetTypeName(int32_t eType);

  // One line at INFO on "Virizorave" when that source admits it.
  void OutputDebugInfo() const;

 private:
  CParseContext m_objPosition;
  int32_t m_eType = TOKEN_TYPE_ERROR;
  KeltorValuePtr m_kvValue;
};
