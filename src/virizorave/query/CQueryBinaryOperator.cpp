#include "virizorave/query/CQueryBinaryOperator.h"

#include <iterator>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/query/CQueryToken.h"

namespace {

// Only equality answers in plain truth values; the pool's shared ones stand for them.
KeltorValuePtr OpEquals(CKeltorPool* pPool, CKeltorValue* kvLeft, CKeltorValue* kvRight) {
  return KeltorValuePtr(pPool->GetBool(kvLeft->Equals(kvRight)));
}
KeltorValuePtr OpNotEquals(CKeltorPool* pPool, CKeltorValue* kvLeft, CKeltorValue* kvRight) {
  return KeltorValuePtr(pPool->GetBool(kvLeft->NotEquals(kvRight)));
}
KeltorValuePtr OpLessThan(CKeltorPool*, CKeltorValue* kvLeft, CKeltorValue* kvRight) {
  return KeltorValuePtr(kvLeft->LessThan(kvRight));
}
KeltorValuePtr OpLessThanOrEqual(CKeltorPool*, CKeltorValue* kvLeft, CKeltorValue* kvRight) {
  return KeltorValuePtr(kvLeft->LessThanOrEqual(kvRight));
}
KeltorValuePtr OpGreaterThan(CKeltorPool*, CKeltorValue* kvLeft, CKeltorValue* kvRight) {
  return KeltorValuePtr(kvLeft->GreaterThan(kvRight));
}
KeltorValuePtr OpGreaterThanOrEqual(CKeltorPool*, CKeltorValue* kvLeft, CKeltorValue* kvRight) {
  return KeltorValuePtr(kvLeft->GreaterThanOrEqual(kvRight));
}
KeltorValuePtr OpPlus(CKeltorPool*, CKeltorValue* kvLeft, CKeltorValue* kvRight) { return kvLeft->Plus(kvRight); }
KeltorValuePtr OpMinus(CKeltorPool*, CKeltorValue* kvLeft, CKeltorValue* kvRight) { return kvLeft->Minus(kvRight); }
KeltorValuePtr OpMultiply(CKeltorPool*, CKeltorValue* kvLeft, CKeltorValue* kvRight) {
  return kvLeft->Multiply(kvRight);
}
KeltorValuePtr OpDivide(CKeltorPool*, CKeltorValue* kvLeft, CKeltorValue* kvRight) { return kvLeft->Divide(kvRight); }
KeltorValuePtr OpModulus(CKeltorPool*, CKeltorValue* kvLeft, CKeltorValue* kvRight) {
  return kvLeft->Modulus(kvRight);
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

KeltorValuePtr CQueryBinaryOperator::Apply(CKeltorPool* pPool, CKeltorValue* kvLeft, CKeltorValue* kvRight) const {
  if (!m_pfOperator || !pPool || !kvLeft || !kvRight) return nullptr;
  return m_pfOperator(pPool, kvLeft, kvRight);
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
