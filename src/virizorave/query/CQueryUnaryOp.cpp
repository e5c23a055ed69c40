#include "virizorave/query/CQueryUnaryOp.h"

#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CQueryToken.h"

namespace {

// The pool's shared true or false, or its not-implemented value for an operand with no bool.
KeltorValuePtr ApplyLogicalNot(CKeltorValue* kvOperand) { return KeltorValuePtr(kvOperand->LogicalNot()); }

// Null, after the value core's report, for an operand without arithmetic.
KeltorValuePtr ApplyNegation(CKeltorValue* kvOperand) { return kvOperand->Negative(); }

const CQueryUnaryOp& NotRecord() {
  static const CQueryUnaryOp s_objRecord(&ApplyLogicalNot, "!", "");
  return s_objRecord;
}

const CQueryUnaryOp& NegationRecord() {
  static const CQueryUnaryOp s_objRecord(&ApplyNegation, "-", "");
  return s_objRecord;
}

}  // namespace

CQueryUnaryOp::CQueryUnaryOp(PFApply pfApply, const char* szSymbol, const char* szWord)
    : m_pfApply(pfApply), m_strSymbol(szSymbol ? szSymbol : ""), m_strWord(szWord && *szWord ? szWord : m_strSymbol) {}

KeltorValuePtr CQueryUnaryOp::Apply(CKeltorValue* kvOperand) const {
  if (!m_pfApply || !kvOperand) return nullptr;
  return m_pfApply(kvOperand);
}

const std::string& CQueryUnaryOp::GetText(int32_t eExprStringType) const {
  return eExprStringType == EXPR_STRING_XML_SAFE || eExprStringType == EXPR_STRING_DEBUG ? m_strWord : m_strSymbol;
}

const CQueryUnaryOp* CQueryUnaryOp::ForTokenType(int32_t eTokenType) {
  if (eTokenType == CQueryToken::TOKEN_TYPE_NOT) return &NotRecord();
  if (eTokenType == CQueryToken::TOKEN_TYPE_MINUS) return &NegationRecord();
  return nullptr;
}

const CQueryUnaryOp& CQueryUnaryOp::LogicalNot() { return NotRecord(); }

const CQueryUnaryOp& CQueryUnaryOp::Negation() { return NegationRecord(); }
