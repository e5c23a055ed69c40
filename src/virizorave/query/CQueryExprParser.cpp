#include "virizorave/query/CQueryExprParser.h"

#include <cstdarg>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CKVPropListForDef.h"
#include "virizorave/query/CKVQueryExpr_And.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Call.h"
#include "virizorave/query/CKVQueryExpr_Filter.h"
#include "virizorave/query/CKVQueryExpr_Find.h"
#include "virizorave/query/CKVQueryExpr_IndexedSet.h"
#include "virizorave/query/CKVQueryExpr_Let.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_Map.h"
#include "virizorave/query/CKVQueryExpr_ObjectDesc.h"
#include "virizorave/query/CKVQueryExpr_Or.h"
#include "virizorave/query/CKVQueryExpr_PropPath.h"
#include "virizorave/query/CKVQueryExpr_PropRef.h"
#include "virizorave/query/CKVQueryExpr_Self.h"
#include "virizorave/query/CKVQueryExpr_Subscript.h"
#include "virizorave/query/CKVQueryExpr_Switch.h"
#include "virizorave/query/CKVQueryExpr_UnaryOp.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/callables/CKVQueryFromExpr.h"
#include "virizorave/query/CQueryBinaryOperator.h"
#include "virizorave/query/CQueryLexer.h"
#include "virizorave/query/CKVQueryExpr_Sort.h"
#include "virizorave/query/CQueryUnaryOp.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLogSources.h"

namespace {

using T = CQueryToken;
using ExprPtr = KeltorPtr<CKVQueryExpr>;

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

const char* NameCStr(const CKVString* kvName) { return kvName ? kvName->CStr() : ""; }

}  // namespace

// One level of nesting for as long as it lives; past the bound it reports once and tells the
// production to give up.
class CQueryExprParser::CNesting {
 public:
  explicit CNesting(CQueryExprParser& rParser) : m_rParser(rParser) {
    if (++m_rParser.m_nDepth <= kMaxNestingDepth) return;
    m_bTooDeep = true;
    if (!m_rParser.m_bTooDeep) {
      m_rParser.m_bTooDeep = true;
      m_rParser.ReportError("Syntax Error: Expression nested deeper than %d levels.", kMaxNestingDepth);
    }
  }
  ~CNesting() { --m_rParser.m_nDepth; }
  bool TooDeep() const { return m_bTooDeep; }

 private:
  CQueryExprParser& m_rParser;
  bool m_bTooDeep = false;
};

// ---- Entry points

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseSingleExpr(CKeltorValue* kvSourceList,
                                                          const CParseContext& rObjContext) {
  if (!kvSourceList) {
    zt_LogHandedInNull("kvSourceList");
    return nullptr;
  }
  KeltorValuePtr kvIter = keltor::GetIterator(kvSourceList);
  std::vector<CQueryToken> listTokens;
  if (!CQueryLexer::Tokenize(kvIter.get(), rObjContext, listTokens)) {
    zt_LogCallFailed("CQueryLexer::Tokenize(kvIter.get(), rObjContext, listTokens)");
    return nullptr;
  }
  return ParseSingleExpr(listTokens, rObjContext.m_lvVariableNameSpace.get());
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseSingleExpr(const std::vector<CQueryToken>& listTokens,
                                                          CKeltorValue* kvVarNameSpace) {
  if (!kvVarNameSpace) {
    zt_LogHandedInNull("kvVarNameSpace");
    return nullptr;
  }
  CQueryExprParser objParser(listTokens);
  if (!objParser.PushVariableNameSpace(kvVarNameSpace)) {
    zt_LogCallFailed("objParser.PushVariableNameSpace(kvVarNameSpace)");
    return nullptr;
  }
  ExprPtr kvQueryExpr = objParser.ParseAllAsExpr();
  if (!kvQueryExpr) zt_LogIsNull("kvQueryExpr");
  return kvQueryExpr;
}

CQueryExprParser::CQueryExprParser(const std::vector<CQueryToken>& listTokens) : m_listTokens(listTokens) {
  Advance();
}

// ---- Tokens and scopes

bool CQueryExprParser::AdvanceOneToken() {
  if (m_nNextToken >= m_listTokens.size()) {
    if (!ZT_CHECK(m_objCurToken.GetType() == CQueryToken::TOKEN_TYPE_END_OF_INPUT)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Ran out of tokens before hitting end of input.");
      return false;
    }
    return true;
  }
  m_objCurToken = m_listTokens[m_nNextToken++];
  m_objContext = m_objCurToken.GetParseContext();
  if (g_LogSrc_QueryExprParser.Admits(ZT_LOG_DEBUG)) m_objCurToken.OutputDebugInfo();
  return true;
}

bool CQueryExprParser::Advance() {
  for (;;) {
    if (!AdvanceOneToken()) return false;
    const int32_t eType = CurType();
    if (eType == T::TOKEN_TYPE_ERROR) {
      ReportError("Tokenization Error: %s", DebugCStr(m_objCurToken.GetValue().get()));
    } else if (eType != T::TOKEN_TYPE_NEWLINE && eType != T::TOKEN_TYPE_COMMENT) {
      return true;
    }
    // At the end of the list an error or line feed would otherwise be read for ever.
    if (m_nNextToken >= m_listTokens.size()) return false;
  }
}

bool CQueryExprParser::PushVariableNameSpace(CKeltorValue* kvVariableNameSpace) {
  if (!kvVariableNameSpace) {
    zt_LogHandedInNull("kvVariableNameSpace");
    return false;
  }
  m_stackVariableNameSpaces.emplace_back(kvVariableNameSpace);
  return true;
}

bool CQueryExprParser::PopVariableNameSpace() {
  if (!ZT_CHECK(!m_stackVariableNameSpaces.empty())) return false;
  m_stackVariableNameSpaces.pop_back();
  return true;
}

CKeltorValue* CQueryExprParser::GetVariableNameSpace() const {
  if (!m_stackVariableNameSpaces.empty()) return m_stackVariableNameSpaces.back().get();
  return m_objContext.m_lvVariableNameSpace.get();
}

KeltorPtr<CKVString> CQueryExprParser::MatchIdentifier() {
  if (CurType() != T::TOKEN_TYPE_IDENTIFIER) return nullptr;
  KeltorPtr<CKVString> kvName(KeltorPtrCast<CKVString>(m_objCurToken.GetValue()));
  Advance();
  if (!kvName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Identifier token had NULL string.");
    return nullptr;
  }
  return kvName;
}

void CQueryExprParser::ReportError(const char* szFormat, ...) {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) return;
  va_list args;
  va_start(args, szFormat);
  KeltorPtr<CKVString> kvMessage = GetPool() ? CKVString::FormatV(GetPool(), szFormat, args) : nullptr;
  va_end(args);
  std::string strMessage;
  if (kvMessage) {
    strMessage = kvMessage->CStr();
  } else {
    // Tokens made without a pool still deserve their message.
    va_start(args, szFormat);
    char szBuffer[1024];
    const int nLength = vsnprintf(szBuffer, sizeof(szBuffer), szFormat, args);
    va_end(args);
    if (nLength < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to format error message.");
      return;
    }
    strMessage = szBuffer;
  }
  const CParseContext& rPosition = m_objCurToken.GetParseContext();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s(%d:%d): %s", NameCStr(rPosition.m_lvResourceName.get()),
         rPosition.m_nLine, rPosition.m_nColumn, strMessage.c_str());
}

bool CQueryExprParser::IsExprStart(int32_t eType) {
  switch (eType) {
    case T::TOKEN_TYPE_OBJECT_DESC:
    case T::TOKEN_TYPE_IDENTIFIER:
    case T::TOKEN_TYPE_SELF:
    case T::TOKEN_TYPE_LITERAL:
    case T::TOKEN_TYPE_QUERY:
    case T::TOKEN_TYPE_LET:
    case T::TOKEN_TYPE_FIND:
    case T::TOKEN_TYPE_FILTER:
    case T::TOKEN_TYPE_MAP:
    case T::TOKEN_TYPE_SORT_ASCENDING:
    case T::TOKEN_TYPE_SORT_DESCENDING:
    case T::TOKEN_TYPE_IF:
    case T::TOKEN_TYPE_SWITCH:
    case T::TOKEN_TYPE_OPEN_PAREN:
    case T::TOKEN_TYPE_OPEN_BRACKET:
    case T::TOKEN_TYPE_NOT:
    case T::TOKEN_TYPE_MINUS:
      return true;
    default:
      return false;
  }
}

void CQueryExprParser::LogProduction(const char* szName) const {
  ZT_LOG(g_LogSrc_QueryExprParser, ZT_LOG_DEBUG, "Production: %s", szName);
}

// ---- Whole text and operators

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseAllAsExpr() {
  LogProduction("all_as_expr");
  if (!IsExprStart(CurType())) {
    ReportError("Syntax Error: %s is not a valid start token for a query expression", CurName());
    return nullptr;
  }
  ExprPtr kvExpr = ParseExpr();
  if (!kvExpr) return nullptr;
  if (CurType() == T::TOKEN_TYPE_END_OF_INPUT) return kvExpr;
  CZTString strExpr;
  kvExpr->ToExprString(strExpr, EXPR_STRING_PLAIN);
  ReportError("Syntax Error: Got extra tokens after expression '%s':", strExpr.c_str());
  while (CurType() != T::TOKEN_TYPE_END_OF_INPUT) {
    ReportError("    %20s: %s", CurName(), DebugCStr(m_objCurToken.GetValue().get()));
    if (!Advance()) break;
  }
  return nullptr;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseExpr() {
  LogProduction("expr");
  CNesting objNesting(*this);
  if (objNesting.TooDeep()) return nullptr;
  if (!IsExprStart(CurType())) {
    ReportError("Syntax Error: %s is not a valid start token for a query expression", CurName());
    return nullptr;
  }
  ExprPtr kvTerm = ParseOrTerm();
  if (!kvTerm) return nullptr;
  return ParseOrTermTail(std::move(kvTerm));
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseOrTerm() {
  LogProduction("or_term");
  if (!IsExprStart(CurType())) {
    ReportError("Syntax Error: %s is not a valid start token for an \"or\" term", CurName());
    return nullptr;
  }
  ExprPtr kvTerm = ParseAndTerm();
  if (!kvTerm) return nullptr;
  return ParseAndTermTail(std::move(kvTerm));
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseOrTermTail(KeltorPtr<CKVQueryExpr> kvTerm) {
  LogProduction("or_term_tail");
  if (!kvTerm) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL term");
    return nullptr;
  }
  while (CurType() == T::TOKEN_TYPE_OR) {
    const char* szOp = CurName();
    Advance();
    ExprPtr kvRight = ParseOrTerm();
    if (!kvRight) return nullptr;
    ExprPtr kvOr = CKVQueryExpr_Or::Create(m_objContext, kvTerm.get(), kvRight.get());
    if (!kvOr) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a new OR expression for token %s.", szOp);
      return nullptr;
    }
    kvTerm = std::move(kvOr);
  }
  return kvTerm;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseAndTerm() {
  LogProduction("and_term");
  if (!IsExprStart(CurType())) {
    ReportError("Syntax Error: %s is not a valid start token for an \"and\" term", CurName());
    return nullptr;
  }
  ExprPtr kvTerm = ParseCompareTerm();
  if (!kvTerm) return nullptr;
  return ParseCompareTermTail(std::move(kvTerm));
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseAndTermTail(KeltorPtr<CKVQueryExpr> kvTerm) {
  LogProduction("and_term_tail");
  if (!kvTerm) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL term");
    return nullptr;
  }
  while (CurType() == T::TOKEN_TYPE_AND) {
    const char* szOp = CurName();
    Advance();
    ExprPtr kvRight = ParseAndTerm();
    if (!kvRight) return nullptr;
    ExprPtr kvAnd = CKVQueryExpr_And::Create(m_objContext, kvTerm.get(), kvRight.get());
    if (!kvAnd) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a new logic op expression for token %s.", szOp);
      return nullptr;
    }
    kvTerm = std::move(kvAnd);
  }
  return kvTerm;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseCompareTerm() {
  LogProduction("compare_term");
  if (!IsExprStart(CurType())) {
    ReportError("Syntax Error: %s is not a valid start token for a compare term", CurName());
    return nullptr;
  }
  ExprPtr kvTerm = ParseAddTerm();
  if (!kvTerm) return nullptr;
  return ParseAddTermTail(std::move(kvTerm));
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseCompareTermTail(KeltorPtr<CKVQueryExpr> kvTerm) {
  LogProduction("compare_term_tail");
  if (!kvTerm) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL term");
    return nullptr;
  }
  for (;;) {
    const int32_t eOp = CurType();
    if (eOp != T::TOKEN_TYPE_EQUAL && eOp != T::TOKEN_TYPE_NOT_EQUAL && eOp != T::TOKEN_TYPE_LT &&
        eOp != T::TOKEN_TYPE_LTE && eOp != T::TOKEN_TYPE_GT && eOp != T::TOKEN_TYPE_GTE)
      return kvTerm;
    Advance();
    ExprPtr kvRight = ParseCompareTerm();
    if (!kvRight) return nullptr;
    kvTerm = BuildBinaryOp(eOp, kvTerm.get(), kvRight.get(), "compare");
    if (!kvTerm) return nullptr;
  }
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseAddTerm() {
  LogProduction("add_term");
  if (!IsExprStart(CurType())) {
    ReportError("Syntax Error: %s is not a valid start token for an add term", CurName());
    return nullptr;
  }
  ExprPtr kvFactor = ParseFactor();
  if (!kvFactor) return nullptr;
  return ParseFactorTail(std::move(kvFactor));
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseAddTermTail(KeltorPtr<CKVQueryExpr> kvTerm) {
  LogProduction("add_term_tail");
  if (!kvTerm) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL term");
    return nullptr;
  }
  for (;;) {
    const int32_t eOp = CurType();
    if (eOp != T::TOKEN_TYPE_PLUS && eOp != T::TOKEN_TYPE_MINUS) return kvTerm;
    Advance();
    ExprPtr kvRight = ParseAddTerm();
    if (!kvRight) return nullptr;
    kvTerm = BuildBinaryOp(eOp, kvTerm.get(), kvRight.get(), "add");
    if (!kvTerm) return nullptr;
  }
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseFactor() {
  LogProduction("factor");
  const int32_t eType = CurType();
  if (!IsExprStart(eType) && eType != T::TOKEN_TYPE_DOT) {
    ReportError("Syntax Error: %s is not a valid start token for a factor", CurName());
    return nullptr;
  }
  if (eType == T::TOKEN_TYPE_NOT || eType == T::TOKEN_TYPE_MINUS) {
    CNesting objNesting(*this);
    if (objNesting.TooDeep()) return nullptr;
    Advance();
    ExprPtr kvOperand = ParseFactor();
    if (!kvOperand) return nullptr;
    return BuildPrefixOp(eType, kvOperand.get());
  }
  ExprPtr kvPrimary = ParsePrimary();
  if (!kvPrimary) return nullptr;
  return ParsePrimaryTail(std::move(kvPrimary));
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseFactorTail(KeltorPtr<CKVQueryExpr> kvFactor) {
  LogProduction("factor_tail");
  if (!kvFactor) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL left factor");
    return nullptr;
  }
  for (;;) {
    const int32_t eOp = CurType();
    if (eOp != T::TOKEN_TYPE_MULTIPLY && eOp != T::TOKEN_TYPE_DIVIDE && eOp != T::TOKEN_TYPE_MODULUS) return kvFactor;
    Advance();
    ExprPtr kvRight = ParseFactor();
    if (!kvRight) return nullptr;
    kvFactor = BuildBinaryOp(eOp, kvFactor.get(), kvRight.get(), "mult");
    if (!kvFactor) return nullptr;
  }
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::BuildBinaryOp(int32_t eOpType, CKVQueryExpr* kvLeft, CKVQueryExpr* kvRight,
                                                        const char* szLevel) {
  const CQueryBinaryOperator* pOperator = CQueryBinaryOperator::ForTokenType(eOpType);
  if (!pOperator) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Unknown %s op token: %s", szLevel, CQueryToken::GetTypeName(eOpType));
    return nullptr;
  }
  ExprPtr kvNode = CKVQueryExpr_BinaryOp::Create(m_objContext, *pOperator, kvLeft, kvRight);
  if (!kvNode) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a new %s op expression for token %s.", szLevel,
           CQueryToken::GetTypeName(eOpType));
  }
  return kvNode;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::BuildPrefixOp(int32_t eOpType, CKVQueryExpr* kvOperand) {
  const CQueryUnaryOp* pOperator = CQueryUnaryOp::ForTokenType(eOpType);
  if (!pOperator) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Unknown prefix op token: %s", CQueryToken::GetTypeName(eOpType));
    return nullptr;
  }
  return CKVQueryExpr_UnaryOp::Create(m_objContext, *pOperator, kvOperand);
}

// ---- Postfix

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParsePrimaryTail(KeltorPtr<CKVQueryExpr> kvPrimary) {
  LogProduction("primary_tail");
  while (kvPrimary) {
    switch (CurType()) {
      case T::TOKEN_TYPE_OPEN_PAREN: kvPrimary = ParseCall(kvPrimary.get()); break;
      case T::TOKEN_TYPE_OPEN_BRACKET: kvPrimary = ParseSubscript(kvPrimary.get()); break;
      case T::TOKEN_TYPE_DOT: kvPrimary = ParsePropertyRef(kvPrimary.get()); break;
      default: return kvPrimary;
    }
  }
  return nullptr;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParsePropertyRef(CKVQueryExpr* kvPrimary) {
  LogProduction("property_ref");
  if (!kvPrimary) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL primary expression to apply the property ref to.");
    return nullptr;
  }
  std::vector<KeltorPtr<CKVString>> listNames;
  while (CurType() == T::TOKEN_TYPE_DOT) {
    Advance();
    KeltorPtr<CKVString> kvName = MatchIdentifier();
    if (!kvName) {
      ReportError("Syntax Error: Expected identifier.  Got %s instead.", CurName());
      return nullptr;
    }
    listNames.push_back(std::move(kvName));
  }
  if (listNames.size() == 1) {
    ExprPtr kvRef = CKVQueryExpr_PropRef::Create(m_objContext, kvPrimary, listNames[0].get());
    if (!kvRef) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a property reference for %s under %s",
             NameCStr(listNames[0].get()), DebugCStr(kvPrimary));
    }
    return kvRef;
  }
  ExprPtr kvPath = CKVQueryExpr_PropPath::Create(m_objContext, kvPrimary, listNames);
  if (!kvPath) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a property path for %d nodes under %s",
           static_cast<int32_t>(listNames.size()), DebugCStr(kvPrimary));
  }
  return kvPath;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseSubscript(CKVQueryExpr* kvPrimary) {
  LogProduction("subscript");
  if (!kvPrimary) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL primary expression to apply the subscript to.");
    return nullptr;
  }
  Advance();
  ExprPtr kvKey = ParseExpr();
  if (!kvKey) {
    ReportError("Syntax Error: Expected expression.");
    return nullptr;
  }
  if (CurType() != T::TOKEN_TYPE_CLOSE_BRACKET) {
    ReportError("Syntax Error: Unmatched left bracket.  Got %s instead.", CurName());
    return nullptr;
  }
  Advance();
  return CKVQueryExpr_Subscript::Create(m_objContext, kvPrimary, kvKey.get());
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseCall(CKVQueryExpr* kvPrimary) {
  LogProduction("call");
  if (!kvPrimary) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL primary expression to apply the call to.");
    return nullptr;
  }
  Advance();
  std::vector<ExprPtr> listArgs;
  if (!ParseCallArgs(listArgs)) return nullptr;
  if (CurType() != T::TOKEN_TYPE_CLOSE_PAREN) {
    ReportError("Syntax Error: Unmatached open paren.  Got %s instead.", CurName());
    return nullptr;
  }
  Advance();
  KeltorPtr<CKVQueryExpr_Call> kvCall =
      CKVQueryExpr_Call::Create(m_objContext, kvPrimary, static_cast<int32_t>(listArgs.size()));
  if (!kvCall) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a call for %d arguments on %s",
           static_cast<int32_t>(listArgs.size()), DebugCStr(kvPrimary));
    return nullptr;
  }
  for (int32_t nArgIndex = 0; nArgIndex < static_cast<int32_t>(listArgs.size()); ++nArgIndex) {
    if (!kvCall->SetArgExpr(nArgIndex, listArgs[static_cast<std::size_t>(nArgIndex)].get())) {
      zt_LogCallFailed("kvCall->SetArgExpr(nArgIndex, (*itArg).get() )");
      return nullptr;
    }
  }
  return kvCall;
}

bool CQueryExprParser::ParseCallArgs(std::vector<KeltorPtr<CKVQueryExpr>>& rListArgs) {
  LogProduction("call_args");
  if (!IsExprStart(CurType())) return true;
  for (;;) {
    ExprPtr kvArg = ParseExpr();
    if (!kvArg) {
      ReportError("Syntax Error: Expected Expression.");
      return false;
    }
    rListArgs.push_back(std::move(kvArg));
    if (CurType() != T::TOKEN_TYPE_COMMA) return true;
    LogProduction("call_args_tail");
    Advance();
  }
}

// ---- Primaries

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParsePrimary() {
  LogProduction("primary");
  switch (CurType()) {
    case T::TOKEN_TYPE_OBJECT_DESC: return ParseObjectLiteral();
    case T::TOKEN_TYPE_IDENTIFIER: return ParseVariable();
    case T::TOKEN_TYPE_SELF: return ParseSelf();
    case T::TOKEN_TYPE_LITERAL: return ParseLiteral();
    case T::TOKEN_TYPE_QUERY: return ParseQueryLiteral();
    case T::TOKEN_TYPE_LET: return ParseLet();
    case T::TOKEN_TYPE_FIND:
    case T::TOKEN_TYPE_FILTER:
    case T::TOKEN_TYPE_MAP: return ParseFindFilterMap();
    case T::TOKEN_TYPE_SORT_ASCENDING:
    case T::TOKEN_TYPE_SORT_DESCENDING: return ParseSort();
    case T::TOKEN_TYPE_IF: return ParseIf();
    case T::TOKEN_TYPE_SWITCH: return ParseSwitch();
    case T::TOKEN_TYPE_OPEN_PAREN: return ParseGroupedExpr();
    case T::TOKEN_TYPE_OPEN_BRACKET: return ParseIndexedSet();
    default:
      ReportError("Syntax Error: unexpected token %s", CurName());
      return nullptr;
  }
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseVariable() {
  LogProduction("variable");
  KeltorPtr<CKVString> kvName = MatchIdentifier();
  if (!kvName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to parse variable with invalid token at cur position.");
    return nullptr;
  }
  CKeltorValue* kvScope = GetVariableNameSpace();
  if (!kvScope || !kvScope->GetInstancePropValue(kvName.get())) {
    ReportError("Syntax Error: %s is not a valid variable name", kvName->CStr());
    return nullptr;
  }
  ExprPtr kvVariable = CKVQueryExpr_Variable::Create(m_objContext, kvName.get());
  if (!kvVariable)
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a variable expression named %s.", kvName->CStr());
  return kvVariable;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseSelf() {
  LogProduction("self");
  Advance();
  ExprPtr kvSelf = CKVQueryExpr_Self::Create(m_objContext);
  if (!kvSelf) ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a self expression.");
  return kvSelf;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseLiteral() {
  LogProduction("literal");
  KeltorValuePtr kvValue = m_objCurToken.GetValue();
  const CParseContext objContext = m_objContext;
  Advance();
  if (!kvValue) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Cur token had NULL keltor value.");
    return nullptr;
  }
  ExprPtr kvLiteral = CKVQueryExpr_Literal::Create(objContext, kvValue.get(), nullptr);
  if (!kvLiteral) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a literal expression to hold value %s.",
           DebugCStr(kvValue.get()));
  }
  return kvLiteral;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseGroupedExpr() {
  LogProduction("grouped_expr");
  Advance();
  ExprPtr kvInner = ParseExpr();
  if (!kvInner) {
    ReportError("Syntax Error: Expected an expression.");
    return nullptr;
  }
  if (CurType() != T::TOKEN_TYPE_CLOSE_PAREN) {
    ReportError("Syntax Error: Unmatched open paren.  Got unexpected token %s.", CurName());
    return nullptr;
  }
  Advance();
  kvInner->SetParenthesized(true);
  return kvInner;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseIndexedSet() {
  LogProduction("indexed_set");
  const CParseContext objContext = m_objContext;
  Advance();
  std::vector<ExprPtr> listArgs;
  if (IsExprStart(CurType())) {
    LogProduction("indexed_set_args");
    for (;;) {
      ExprPtr kvArg = ParseExpr();
      if (!kvArg) {
        ReportError("Syntax Error: Expected an expression.");
        return nullptr;
      }
      listArgs.push_back(std::move(kvArg));
      if (CurType() != T::TOKEN_TYPE_COMMA) break;
      LogProduction("indexed_set_args_tail");
      Advance();
    }
  }
  if (CurType() != T::TOKEN_TYPE_CLOSE_BRACKET) {
    ReportError("Syntax Error: Unmatched left bracket.  Got unexpected token %s.", CurName());
    return nullptr;
  }
  Advance();
  KeltorPtr<CKVQueryExpr_IndexedSet> kvIndexedSet =
      CKVQueryExpr_IndexedSet::Create(objContext, static_cast<int32_t>(listArgs.size()));
  if (!kvIndexedSet) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create an indexed set expression");
    return nullptr;
  }
  for (int32_t nArg = 0; nArg < static_cast<int32_t>(listArgs.size()); ++nArg) {
    if (!kvIndexedSet->SetArgExpr(nArg, listArgs[static_cast<std::size_t>(nArg)].get())) {
      zt_LogCallFailed("kvIndexedSet->SetArgExpr(nArg, listArgs[nArg].get())");
      return nullptr;
    }
  }
  return kvIndexedSet;
}

// ---- Query literals and the constructs that take them

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseQueryLiteral() {
  LogProduction("query_literal");
  const CParseContext objContext = m_objContext;
  KeltorPtr<CKVQueryFromExpr> kvQuery = ParseQuery();
  if (!kvQuery) return nullptr;
  ExprPtr kvLiteral = CKVQueryExpr_Literal::Create(objContext, kvQuery.get(), nullptr);
  if (!kvLiteral) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a literal expression to hold value %s.",
           DebugCStr(kvQuery.get()));
  }
  return kvLiteral;
}

KeltorPtr<CKVQueryFromExpr> CQueryExprParser::ParseQuery() {
  LogProduction("query");
  if (CurType() != T::TOKEN_TYPE_QUERY) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to parse query with invalid token at cur position.");
    return nullptr;
  }
  Advance();
  if (CurType() != T::TOKEN_TYPE_OPEN_BRACE) {
    ReportError("Syntax Error: Expected left brace.  Got %s instead.", CurName());
    return nullptr;
  }
  Advance();
  std::vector<KeltorPtr<CKVString>> listNames;
  if (CurType() == T::TOKEN_TYPE_COLON) {
    Advance();
  } else if (CurType() == T::TOKEN_TYPE_IDENTIFIER) {
    listNames.push_back(MatchIdentifier());
    if (!listNames.back()) return nullptr;
    for (;;) {
      if (CurType() == T::TOKEN_TYPE_COLON) {
        Advance();
        break;
      }
      if (CurType() != T::TOKEN_TYPE_COMMA) {
        ReportError("Syntax Error: Expected colon or comma.  Got %s instead.", CurName());
        return nullptr;
      }
      Advance();
      KeltorPtr<CKVString> kvName = MatchIdentifier();
      if (!kvName) {
        ReportError("Syntax Error: Identifier of argument name.  Got %s instead.", CurName());
        return nullptr;
      }
      listNames.push_back(std::move(kvName));
    }
  } else {
    ReportError("Syntax Error: Expected colon or identifier.  Got %s instead.", CurName());
    return nullptr;
  }
  CKeltorPool* pPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  KeltorPtr<CKVTuple> kvArgNames = CKVTuple::Create(pPool, static_cast<int32_t>(listNames.size()));
  if (!ZT_CHECK_NOT_NULL(kvArgNames)) return nullptr;
  KeltorPtr<CKVPropList> kvScope = CKVPropList::Create(pPool, GetVariableNameSpace());
  if (!ZT_CHECK_NOT_NULL(kvScope)) return nullptr;
  for (int32_t nArg = 0; nArg < static_cast<int32_t>(listNames.size()); ++nArg) {
    CKVString* kvName = listNames[static_cast<std::size_t>(nArg)].get();
    if (!kvArgNames->SetTupleValue(nArg, kvName)) {
      zt_LogCallFailed("kvArgNames->SetTupleValue(nArg, kvArgName)");
      return nullptr;
    }
    if (!kvScope->AddPropValueImpl(kvName, pPool->GetNull())) {
      zt_LogCallFailed("kvVarNameSpace->AddPropValue(kvArgName, Null())");
      return nullptr;
    }
  }
  if (!PushVariableNameSpace(kvScope.get())) return nullptr;
  ExprPtr kvExpr = ParseExpr();
  PopVariableNameSpace();
  if (!kvExpr) {
    zt_LogIsNull("kvExpr");
    return nullptr;
  }
  if (CurType() != T::TOKEN_TYPE_CLOSE_BRACE) {
    ReportError("Syntax Error: Expected right brace.  Got %s instead.", CurName());
    return nullptr;
  }
  Advance();
  KeltorPtr<CKVQueryFromExpr> kvQuery = CKVQueryFromExpr::Create(pPool, kvExpr.get(), kvArgNames.get());
  if (!kvQuery) zt_LogCreationFailed("kvQuery");
  return kvQuery;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseLet() {
  LogProduction("let");
  CKeltorPool* pPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  Advance();
  if (CurType() != T::TOKEN_TYPE_IDENTIFIER) {
    ReportError("Syntax Error: Expected identifier.  Got %s instead.", CurName());
    return nullptr;
  }
  std::vector<std::pair<KeltorPtr<CKVString>, ExprPtr>> listBindings;
  for (;;) {
    KeltorPtr<CKVString> kvArgName = MatchIdentifier();
    if (!ZT_CHECK_NOT_NULL(kvArgName)) return nullptr;
    if (CurType() != T::TOKEN_TYPE_ASSIGN) {
      ReportError("Syntax Error: Expected '='.  Got %s instead.", CurName());
      return nullptr;
    }
    Advance();
    // Parsed in the enclosing scope: a binding does not see the names of its own let.
    ExprPtr kvArgExpr = ParseExpr();
    if (!kvArgExpr) return nullptr;
    listBindings.emplace_back(std::move(kvArgName), std::move(kvArgExpr));
    if (CurType() == T::TOKEN_TYPE_OPEN_BRACE) break;
    if (CurType() != T::TOKEN_TYPE_COMMA) {
      ReportError("Syntax Error: Expected left brace '{' or comma ','.  Got %s instead.", CurName());
      return nullptr;
    }
    Advance();
  }
  Advance();
  KeltorPtr<CKVPropList> kvScope = CKVPropList::Create(pPool, GetVariableNameSpace());
  if (!ZT_CHECK_NOT_NULL(kvScope)) return nullptr;
  for (const auto& rBinding : listBindings) {
    if (!kvScope->AddPropValueImpl(rBinding.first.get(), pPool->GetNull())) {
      zt_LogCallFailed("kvVarNameSpace->AddPropValue(kvArgName, Null())");
      return nullptr;
    }
  }
  if (!PushVariableNameSpace(kvScope.get())) return nullptr;
  ExprPtr kvInner = ParseExpr();
  PopVariableNameSpace();
  if (!kvInner) {
    ReportError("Syntax Error: Expected inner expression.");
    return nullptr;
  }
  if (CurType() != T::TOKEN_TYPE_CLOSE_BRACE) {
    ReportError("Syntax Error: Expected right brace '}'.  Got %s instead.", CurName());
    return nullptr;
  }
  Advance();
  KeltorPtr<CKVQueryExpr_Let> kvLet =
      CKVQueryExpr_Let::Create(m_objContext, kvInner.get(), static_cast<int32_t>(listBindings.size()));
  if (!kvLet) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a let from inner %s", DebugCStr(kvInner.get()));
    return nullptr;
  }
  for (int32_t nArg = 0; nArg < static_cast<int32_t>(listBindings.size()); ++nArg) {
    const auto& rBinding = listBindings[static_cast<std::size_t>(nArg)];
    if (!kvLet->SetArg(nArg, rBinding.first.get(), rBinding.second.get())) {
      zt_LogCallFailed("kvLet->SetArg(nArg, kvArgName, kvArgExpr)");
      return nullptr;
    }
  }
  return kvLet;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseFindFilterMap() {
  const int32_t eKind = CurType();
  const char* szKeyword = eKind == T::TOKEN_TYPE_FIND ? "find" : eKind == T::TOKEN_TYPE_FILTER ? "filter" : "map";
  LogProduction(szKeyword);
  Advance();
  if (CurType() != T::TOKEN_TYPE_OPEN_PAREN) {
    ReportError("Syntax Error: '%s' not followed by '('.  Got %s instead.", szKeyword, CurName());
    return nullptr;
  }
  Advance();
  KeltorPtr<CKVQueryFromExpr> kvQuery = CurType() == T::TOKEN_TYPE_QUERY ? ParseQuery() : nullptr;
  if (!kvQuery) {
    ReportError("Syntax Error: Expected query literal.");
    return nullptr;
  }
  // The parser makes the names of every query literal as a tuple.
  auto* kvArgNames = KeltorCast<CKVTuple>(kvQuery->GetArgNames());
  if (!ZT_CHECK_NOT_NULL(kvArgNames)) return nullptr;
  if (!ZT_CHECK_AS(kvArgNames->GetNumValues() == 1, "kvArgNames->GetSize() == 1")) return nullptr;
  KeltorPtr<CKVString> kvVarName(KeltorPtrCast<CKVString>(kvArgNames->GetIndexedValueImpl(0)));
  CKVQueryExpr* kvSubExpr = kvQuery->GetExpr();
  if (!ZT_CHECK_NOT_NULL(kvVarName) || !ZT_CHECK_NOT_NULL(kvSubExpr)) return nullptr;
  if (CurType() != T::TOKEN_TYPE_COMMA) {
    ReportError("Syntax Error: '%s(<query>' not followed by ','.  Got %s instead.", szKeyword, CurName());
    return nullptr;
  }
  Advance();
  ExprPtr kvInput = ParseExpr();
  if (!kvInput) {
    ReportError("Syntax Error: Expected expression.");
    return nullptr;
  }
  if (CurType() != T::TOKEN_TYPE_CLOSE_PAREN) {
    ReportError("Syntax Error: '%s(<query>, <expr>' not followed by ')'.  Got %s instead.", szKeyword, CurName());
    return nullptr;
  }
  Advance();
  ExprPtr kvNode;
  if (eKind == T::TOKEN_TYPE_FIND) {
    kvNode = CKVQueryExpr_Find::Create(m_objContext, kvInput.get(), kvVarName.get(), kvSubExpr);
    if (!kvNode)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a find from %s as %s where %s",
             DebugCStr(kvInput.get()), kvVarName->CStr(), DebugCStr(kvSubExpr));
  } else if (eKind == T::TOKEN_TYPE_FILTER) {
    kvNode = CKVQueryExpr_Filter::Create(m_objContext, kvInput.get(), kvVarName.get(), kvSubExpr);
    if (!kvNode)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a filter from %s as %s where %s",
             DebugCStr(kvInput.get()), kvVarName->CStr(), DebugCStr(kvSubExpr));
  } else {
    kvNode = CKVQueryExpr_Map::Create(m_objContext, kvVarName.get(), kvInput.get(), kvSubExpr);
    if (!kvNode)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Failed to create a map expression with varname %s, input expression %s, and sub expression %s",
             kvVarName->CStr(), DebugCStr(kvInput.get()), DebugCStr(kvSubExpr));
  }
  return kvNode;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseSort() {
  LogProduction("sort");
  const bool bAscending = CurType() == T::TOKEN_TYPE_SORT_ASCENDING;
  const char* szKeyword = CurName();
  Advance();
  if (CurType() != T::TOKEN_TYPE_OPEN_PAREN) {
    ReportError("Syntax Error: '%s' not followed by '('.  Got %s instead.", szKeyword, CurName());
    return nullptr;
  }
  Advance();
  KeltorPtr<CKVString> kvKeyVarName;
  CKVQueryExpr* kvKeyExpr = nullptr;
  KeltorPtr<CKVQueryFromExpr> kvQuery;
  if (CurType() == T::TOKEN_TYPE_QUERY) {
    kvQuery = ParseQuery();
    if (!kvQuery) {
      ReportError("Syntax Error: Expected query literal.");
      return nullptr;
    }
    const int32_t nArgs = kvQuery->GetNumQueryArgs();
    if (nArgs != 1) {
      ReportError("'%s' takes a sort by query with exactly 1 argument.  Found query with %d args.", szKeyword, nArgs);
      return nullptr;
    }
    auto* kvKeyArgNames = KeltorCast<CKVTuple>(kvQuery->GetArgNames());
    if (!ZT_CHECK_NOT_NULL(kvKeyArgNames)) return nullptr;
    kvKeyVarName = KeltorPtrCast<CKVString>(kvKeyArgNames->GetIndexedValueImpl(0));
    kvKeyExpr = kvQuery->GetExpr();
    if (CurType() != T::TOKEN_TYPE_COMMA) {
      ReportError("Syntax Error: '%s(<query>' not followed by ','.  Got %s instead.", szKeyword, CurName());
      return nullptr;
    }
    Advance();
  }
  ExprPtr kvInput = ParseExpr();
  if (!kvInput) {
    ReportError("Syntax Error: Expected expression.");
    return nullptr;
  }
  if (CurType() != T::TOKEN_TYPE_CLOSE_PAREN) {
    ReportError("Syntax Error: '%s([<query>], <expr>' not followed by ')'.  Got %s instead.", szKeyword, CurName());
    return nullptr;
  }
  Advance();
  ExprPtr kvSort = CKVQueryExpr_Sort::Create(m_objContext, kvInput.get(), bAscending, kvKeyVarName.get(), kvKeyExpr);
  if (!kvSort) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a %s expression with input expression %s",
           szKeyword, DebugCStr(kvInput.get()));
  }
  return kvSort;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseIf() {
  LogProduction("if");
  Advance();
  if (CurType() != T::TOKEN_TYPE_OPEN_PAREN) {
    ReportError("Syntax Error: 'if' not followed by '('.  Got '%s' instead.", CurName());
    return nullptr;
  }
  static const char* const s_aszAfter[] = {
      "Syntax Error: 'if(<cond>' not followed by ','.  Got '%s' instead.",
      "Syntax Error: 'if(<cond>, <result>' not followed by ','.  Got '%s' instead.",
      "Syntax Error: 'if(<cond>, <result>, <else>' not followed by ')'.  Got '%s' instead."};
  static const int32_t s_aeAfter[] = {T::TOKEN_TYPE_COMMA, T::TOKEN_TYPE_COMMA, T::TOKEN_TYPE_CLOSE_PAREN};
  ExprPtr aParts[3];
  for (int nPart = 0; nPart < 3; ++nPart) {
    Advance();
    aParts[nPart] = ParseExpr();
    if (!aParts[nPart]) {
      ReportError("Syntax Error: Expected expression.");
      return nullptr;
    }
    if (CurType() != s_aeAfter[nPart]) {
      ReportError(s_aszAfter[nPart], CurName());
      return nullptr;
    }
  }
  Advance();
  KeltorPtr<CKVQueryExpr_Switch> kvSwitch = CKVQueryExpr_Switch::Create(m_objContext, 1, aParts[2].get());
  if (!kvSwitch || !kvSwitch->SetCase(0, aParts[0].get(), aParts[1].get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to create a switch expression with condition %s, result expression %s, and else expression %s",
           DebugCStr(aParts[0].get()), DebugCStr(aParts[1].get()), DebugCStr(aParts[2].get()));
    return nullptr;
  }
  return kvSwitch;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseSwitch() {
  LogProduction("switch");
  Advance();
  if (CurType() != T::TOKEN_TYPE_OPEN_BRACE) {
    ReportError("Syntax Error: 'switch' not followed by '{'.  Got %s instead.", CurName());
    return nullptr;
  }
  Advance();
  std::vector<std::pair<ExprPtr, ExprPtr>> listCases;
  while (CurType() == T::TOKEN_TYPE_CASE) {
    Advance();
    ExprPtr kvConditionExpr = ParseExpr();
    if (!ZT_CHECK_NOT_NULL(kvConditionExpr)) return nullptr;
    if (CurType() != T::TOKEN_TYPE_COLON) {
      ReportError("Syntax Error: 'case <expr>' not followed by ':'.  Got %s instead.", CurName());
      return nullptr;
    }
    Advance();
    ExprPtr kvResultExpr = ParseExpr();
    if (!ZT_CHECK_NOT_NULL(kvResultExpr)) return nullptr;
    listCases.emplace_back(std::move(kvConditionExpr), std::move(kvResultExpr));
  }
  ExprPtr kvDefaultExpr;
  if (CurType() == T::TOKEN_TYPE_DEFAULT) {
    Advance();
    if (CurType() != T::TOKEN_TYPE_COLON) {
      ReportError("Syntax Error: 'default' not followed by ':'.  Got %s instead.", CurName());
      return nullptr;
    }
    Advance();
    kvDefaultExpr = ParseExpr();
    if (!ZT_CHECK_NOT_NULL(kvDefaultExpr)) return nullptr;
  }
  if (CurType() != T::TOKEN_TYPE_CLOSE_BRACE) {
    ReportError("Syntax Error: missing '}' to close 'switch'.  Got %s instead.", CurName());
    return nullptr;
  }
  Advance();
  KeltorPtr<CKVQueryExpr_Switch> kvSwitch =
      CKVQueryExpr_Switch::Create(m_objContext, static_cast<int32_t>(listCases.size()), kvDefaultExpr.get());
  if (!ZT_CHECK_NOT_NULL(kvSwitch)) return nullptr;
  for (int32_t nCase = 0; nCase < static_cast<int32_t>(listCases.size()); ++nCase) {
    const auto& rCase = listCases[static_cast<std::size_t>(nCase)];
    if (!kvSwitch->SetCase(nCase, rCase.first.get(), rCase.second.get())) {
      zt_LogCallFailed("kvSwitch->SetCase(nCase, kvConditionExpr, kvResultExpr)");
      return nullptr;
    }
  }
  return kvSwitch;
}

KeltorPtr<CKVQueryExpr> CQueryExprParser::ParseObjectLiteral() {
  LogProduction("object_literal");
  CKeltorPool* lpObjPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(lpObjPool)) return nullptr;
  KeltorPtr<CBlueprintObject> kvBlueprint(KeltorPtrCast<CBlueprintObject>(m_objCurToken.GetValue()));
  if (!ZT_CHECK_NOT_NULL(kvBlueprint)) return nullptr;
  const CParseContext objContext = m_objContext;
  Advance();
  CNameSpace* lpObjNameSpace = objContext.m_objModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(lpObjNameSpace)) return nullptr;
  CKVObjectDef* kvObjectDef = lpObjNameSpace->GetObjectDef(kvBlueprint->GetTypeName());
  if (!kvObjectDef) {
    ReportError("%s is not a valid object type", NameCStr(kvBlueprint->GetTypeName()));
    return nullptr;
  }
  KeltorPtr<CKVObjectDesc> kvObjectDesc = CKVObjectDesc::Create(lpObjPool, kvObjectDef, objContext.m_objModuleID, 1, 0);
  if (!ZT_CHECK_NOT_NULL(kvObjectDesc)) return nullptr;
  KeltorValuePtr kvDescNameSpace(GetVariableNameSpace());
  const bool bDefChild = objContext.m_nMode == 0;
  if (bDefChild) {
    KeltorPtr<CKVPropListForDef> kvScope = CKVPropListForDef::Create(lpObjPool, GetVariableNameSpace());
    if (!ZT_CHECK_NOT_NULL(kvScope)) return nullptr;
    if (!kvScope->AddPropValueImpl(lpObjPool->GetPropNameDef(), lpObjPool->GetNull())) {
      zt_LogCallFailed("kvVarNameSpace->AddPropValue(GetPropNameDef(), Null())");
      return nullptr;
    }
    kvDescNameSpace = kvScope;
  }
  if (!kvObjectDesc->Process(kvBlueprint.get(), kvDescNameSpace.get())) {
    zt_LogCallFailed("kvObjectDesc->Process(kvBlueprint, kvVarNameSpace)");
    return nullptr;
  }
  ExprPtr kvSubTypeExpr;
  if (kvBlueprint->GetConstructType() == CBlueprintObject::CONSTRUCT_SUB_TYPE_FROM) {
    KeltorPtr<CKVIndexedList> kvSources = CKVIndexedList::Create(lpObjPool);
    if (!ZT_CHECK_NOT_NULL(kvSources) || !kvSources->AppendListItemImpl(kvBlueprint->GetConstructText())) return nullptr;
    std::vector<CQueryToken> listTokens;
    KeltorValuePtr kvIter = kvSources->GetIteratorImpl();
    if (CQueryLexer::Tokenize(kvIter.get(), objContext, listTokens)) {
      // One parser's nesting carries into the other: the bound holds across both.
      CQueryExprParser objInner(listTokens);
      objInner.m_nDepth = m_nDepth;
      objInner.PushVariableNameSpace(GetVariableNameSpace());
      kvSubTypeExpr = objInner.ParseAllAsExpr();
    }
    if (!kvSubTypeExpr) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' could not be parsed into a query expression",
             NameCStr(kvBlueprint->GetConstructText()));
      return nullptr;
    }
  }
  return bDefChild ? ExprPtr(CKVQueryExpr_ObjectDesc::CreateForDefChild(objContext, kvObjectDesc.get(),
                                                                         kvSubTypeExpr.get()))
                   : ExprPtr(CKVQueryExpr_ObjectDesc::Create(objContext, kvObjectDesc.get(), kvSubTypeExpr.get()));
}
