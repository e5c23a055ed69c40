#include "virizorave/query/CQueryBinaryOperator.h"

#include <iterator>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/query/CQueryToken.h"

namespace {

// Only equality answers in plain truth values; the pool's shared ones stand for them.
KeltorValuePtr OpEquals(CKeltorPool* pPool, CKeltorValue* lvLeft, CKeltorValue* lvRight) {
  return KeltorValuePtr(pPool->GetBool(lvLeft->Equals(lvRight)));
}
KeltorValuePtr OpNotEquals(CKeltorPool* pPool, CKeltorValue* lvLeft, CKeltorValue* lvRight) {
  return KeltorValuePtr(pPool->GetBool(lvLeft->NotEquals(lvRight)));
}
KeltorValuePtr OpLessThan(CKeltorPool*, CKeltorValue* lvLeft, CKeltorValue* lvRight) {
  return KeltorValuePtr(lvLeft->LessThan(lvRight));
}
KeltorValuePtr OpLessThanOrEqual(CKeltorPool*, CKeltorValue* lvLeft, CKeltorValue* lvRight) {
  return KeltorValuePtr(lvLeft->LessThanOrEqual(lvRight));
}
KeltorValuePtr OpGreaterThan(CKeltorPool*, CKeltorValue* lvLeft, CKeltorValue* lvRight) {
  return KeltorValuePtr(lvLeft->GreaterThan(lvRight));
}
KeltorValuePtr OpGreaterThanOrEqual(CKeltorPool*, CKeltorValue* lvLeft, CKeltorValue* lvRight) {
  return KeltorValuePtr(lvLeft->GreaterThanOrEqual(lvRight));
}
KeltorValuePtr OpPlus(CKeltorPool*, CKeltorValue* lvLeft, CKeltorValue* lvRight) { return lvLeft->Plus(lvRight); }
KeltorValuePtr OpMinus(CKeltorPool*, CKeltorValue* lvLeft, CKeltorValue* lvRight) { return lvLeft->Minus(lvRight); }
KeltorValuePtr OpMultiply(CKeltorPool*, CKeltorValue* lvLeft, CKeltorValue* lvRight) {
  return lvLeft->Multiply(lvRight);
}
KeltorValuePtr OpDivide(CKeltorPool*, CKeltorValue* lvLeft, CKeltorValue* lvRight) { return lvLeft->Divide(lvRight); }
KeltorValuePtr OpModulus(CKeltorPool*, CKeltorValue* lvLeft, CKeltorValue* lvRight) {
  return lvLeft->Modulus(lvRight);
}

struct COperatorRow {
  int32_t eTokenType;
  CQueryBinaryOperator objOperator;
};

// In token-kind order; the words are those stored module text uses, where "<" would need escaping.
const COperatorRow* GetOperatorRows(std::size_t& rnRows) {
  static const COperatorRow s_arrRows[] = {
      {CQueryToken::TOKEN_TYPE_EQUAL, {&OpEquals, "==", "=="}},
      {CQueryToken::TOKEN_TYPE_NOT_EQUAL, {&OpNotEquals, "!=", "!="}},
      {CQueryToken::TOKEN_TYPE_LT, {&OpLessThan, "<", "LT"}},
      {CQueryToken::TOKEN_TYPE_LTE, {&OpLessThanOrEqual, "<=", "LTE"}},
      {CQueryToken::TOKEN_TYPE_GT, {&OpGreaterThan, ">", "GT"}},
      {CQueryToken::TOKEN_TYPE_GTE, {&OpGreaterThanOrEqual, ">=", "GTE"}},
      {CQueryToken::TOKEN_TYPE_PLUS, {&OpPlus, "+", "+"}},
      {CQueryToken::TOKEN_TYPE_MINUS, {&OpMinus, "-", "-"}},
      {CQueryToken::TOKEN_TYPE_MULTIPLY, {&OpMultiply, "*", "*"}},
      {CQueryToken::TOKEN_TYPE_DIVIDE, {&OpDivide, "/", "/"}},
      {CQueryToken::TOKEN_TYPE_MODULUS, {&OpModulus, "%", "%"}},
  };
  rnRows = std::size(s_arrRows);
  return s_arrRows;
}

}  // namespace

CQueryBinaryOperator::CQueryBinaryOperator(PFOperator pfOperator, const char* szSymbol, const char* szWord)
    : m_pfOperator(pfOperator),
      m_strSymbol(szSymbol ? szSymbol : ""),
      m_strWord(szWord && *szWord ? szWord : m_strSymbol) {}

KeltorValuePtr CQueryBinaryOperator::Apply(CKeltorPool* pPool, CKeltorValue* lvLeft, CKeltorValue* lvRight) const {
  if (!m_pfOperator || !pPool || !lvLeft || !lvRight) return nullptr;
  return m_pfOperator(pPool, lvLeft, lvRight);
}

const CQueryBinaryOperator* CQueryBinaryOperator::ForTokenType(int32_t eTokenType) {
  std::size_t nRows = 0;
  const COperatorRow* pRows = GetOperatorRows(nRows);
  for (std::size_t n = 0; n < nRows; ++n)
    if (pRows[n].eTokenType == eTokenType) return &pRows[n].objOperator;
  return nullptr;
}

const CQueryBinaryOperator& CQueryBinaryOperator::Equality() {
  return *ForTokenType(CQueryToken::TOKEN_TYPE_EQUAL);
}
