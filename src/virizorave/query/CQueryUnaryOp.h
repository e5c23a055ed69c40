// CQueryUnaryOp: one prefix operator of the query language, as the UnaryOp node applies it: the
// value-core operation, the symbol written in plain text and the word written in stored and debug
// text (the symbol when built without one). The two records ("!" and "-") are fixed before any
// query is parsed; the parser picks one by the operator token's kind, and each node keeps a copy:
//
//   const CQueryUnaryOp* pOperator = CQueryUnaryOp::ForTokenType(rToken.GetType());
//   KeltorValuePtr kvResult = pOperator->Apply(kvOperand);
#pragma once

#include <cstdint>
#include <string>

#include "virizorave/core/CKeltorValue.h"

class CQueryUnaryOp {
 public:
  using PFApply = KeltorValuePtr (*)(CKeltorValue* kvOperand);

  // No operation: Apply gives null.
  CQueryUnaryOp() = default;
  // An empty or null word means the symbol.
  CQueryUnaryOp(PFApply pfApply, const char* szSymbol, const char* szWord);

  // The operation's result; null without an operation or operand.
  KeltorValuePtr Apply(CKeltorValue* kvOperand) const;
  const std::string& GetSymbol() const { return m_strSymbol; }
  const std::string& GetWord() const { return m_strWord; }
  // The word in the stored and debug forms, the symbol in every other form.
  const std::string& GetText(int32_t eExprStringType) const;

  // The record of a prefix operator token kind ("!" or "-"); null for any other kind.
  static const CQueryUnaryOp* ForTokenType(int32_t eTokenType);
  static const CQueryUnaryOp& LogicalNot();
  static const CQueryUnaryOp& Negation();

 private:
  PFApply m_pfApply = nullptr;
  std::string m_strSymbol;
  std::string m_strWord;
};
