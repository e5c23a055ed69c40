// CQueryBinaryOperator: one comparison or arithmetic operator of the query language, as the
// BinaryOp node applies it: the value-core operation, the symbol written in plain text ("<") and
// the word written in stored and debug text ("LT"). The records are fixed; the parser picks one
// by the operator token's kind:
//
//   const CQueryBinaryOperator* pOperator = CQueryBinaryOperator::ForTokenType(rToken.GetType());
//   KeltorValuePtr kvResult = pOperator->Apply(pPool, kvLeft, kvRight);
#pragma once

#include <cstdint>
#include <string>

#include "virizorave/core/CKeltorValue.h"

class CQueryBinaryOperator {
 public:
  using PFOperator = KeltorValuePtr (*)(CKeltorPool* pPool, CKeltorValue* kvLeft, CKeltorValue* kvRight);

  // No operation: Apply gives null.
  CQueryBinaryOperator() = default;
  // An empty word means the symbol.
  CQueryBinaryOperator(PFOperator pfOperator, const char* szSymbol, const char* szWord);

  // The operation's result; null without an operation or on a failed call. REQUIRES: both values
  // are not null.
  KeltorValuePtr Apply(CKeltorPool* pPool, CKeltorValue* kvLeft, CKeltorValue* kvRight) const;
  const std::string& GetSymbol() const { return m_strSymbol; }
  const std::string& GetWord() const { return m_strWord; }
  // Records are the same operator when their symbols are.
  bool IsSameOperator(const CQueryBinaryOperator& rOther) const { return m_strSymbol == rOther.m_strSymbol; }

  // The record of an operator token kind ("==", "!=", "<" ... "%"); null for any other kind.
  static const CQueryBinaryOperator* ForTokenType(int32_t eTokenType);
  static const CQueryBinaryOperator& Equality();

 private:
  PFOperator m_pfOperator = nullptr;
  std::string m_strSymbol;
  std::string m_strWord;
};
