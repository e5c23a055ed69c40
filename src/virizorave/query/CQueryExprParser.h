// CQueryExprParser: the recursive-descent parser of the query language. It turns the lexer's
// tokens (CQueryLexer) into one tree of expression nodes, resolving every bare name against the
// scopes open at that point (the caller's variable name space, query-literal arguments, let
// bindings).
//
//   KeltorPtr<CKVQueryExpr> kvExpr = CQueryExprParser::ParseSingleExpr(kvSourceList, objContext);
//   if (!kvExpr) return false;   // the syntax error is logged as "resource(line:column): message"
//
// A parse gives a complete tree or null, never a part of one. A parser lives on the caller's
// stack for one parse and is used by one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CQueryToken.h"

class CKVQueryFromExpr;

class CQueryExprParser {
 public:
  // Nesting deeper than this (brackets, prefix operators, bodies) is a syntax error: outside text
  // must not drive the parser's recursion, nor that of the tree's evaluation, without bound.
  static constexpr int32_t kMaxNestingDepth = 200;

  // The texts (and embedded object descriptions) of an iterable source list.
  static KeltorPtr<CKVQueryExpr> ParseSingleExpr(CKeltorValue* kvSourceList, const CParseContext& rObjContext);
  // Tokens ending with END_OF_INPUT, as CQueryLexer::Tokenize makes them.
  static KeltorPtr<CKVQueryExpr> ParseSingleExpr(const std::vector<CQueryToken>& listTokens,
                                                 CKeltorValue* kvVarNameSpace);

  explicit CQueryExprParser(const std::vector<CQueryToken>& listTokens);

  const CParseContext& GetContext() const { return m_objContext; }
  CKeltorPool* GetPool() const { return m_objContext.m_pPool; }
  bool PushVariableNameSpace(CKeltorValue* kvVariableNameSpace);
  bool PopVariableNameSpace();
  CKeltorValue* GetVariableNameSpace() const;

 private:
  class CNesting;

  bool AdvanceOneToken();
  bool Advance();
  int32_t CurType() const { return m_objCurToken.GetType(); }
  const char* CurName() const { return m_objCurToken.GetTypeName(); }
  KeltorPtr<CKVString> MatchIdentifier();
  void ReportError(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  static bool IsExprStart(int32_t eType);
  void LogProduction(const char* szName) const;

  KeltorPtr<CKVQueryExpr> ParseAllAsExpr();
  KeltorPtr<CKVQueryExpr> ParseExpr();
  KeltorPtr<CKVQueryExpr> ParseOrTerm();
  KeltorPtr<CKVQueryExpr> ParseOrTermTail(KeltorPtr<CKVQueryExpr> kvTerm);
  KeltorPtr<CKVQueryExpr> ParseAndTerm();
  KeltorPtr<CKVQueryExpr> ParseAndTermTail(KeltorPtr<CKVQueryExpr> kvTerm);
  KeltorPtr<CKVQueryExpr> ParseCompareTerm();
  KeltorPtr<CKVQueryExpr> ParseCompareTermTail(KeltorPtr<CKVQueryExpr> kvTerm);
  KeltorPtr<CKVQueryExpr> ParseAddTerm();
  KeltorPtr<CKVQueryExpr> ParseAddTermTail(KeltorPtr<CKVQueryExpr> kvTerm);
  KeltorPtr<CKVQueryExpr> ParseFactor();
  KeltorPtr<CKVQueryExpr> ParseFactorTail(KeltorPtr<CKVQueryExpr> kvFactor);
  KeltorPtr<CKVQueryExpr> ParsePrimary();
  KeltorPtr<CKVQueryExpr> ParsePrimaryTail(KeltorPtr<CKVQueryExpr> kvPrimary);
  KeltorPtr<CKVQueryExpr> ParsePropertyRef(CKVQueryExpr* kvPrimary);
  KeltorPtr<CKVQueryExpr> ParseSubscript(CKVQueryExpr* kvPrimary);
  KeltorPtr<CKVQueryExpr> ParseCall(CKVQueryExpr* kvPrimary);
  bool ParseCallArgs(std::vector<KeltorPtr<CKVQueryExpr>>& rListArgs);
  KeltorPtr<CKVQueryExpr> ParseQueryLiteral();
  KeltorPtr<CKVQueryFromExpr> ParseQuery();
  KeltorPtr<CKVQueryExpr> ParseObjectLiteral();
  KeltorPtr<CKVQueryExpr> ParseLet();
  KeltorPtr<CKVQueryExpr> ParseFindFilterMap();
  KeltorPtr<CKVQueryExpr> ParseSort();
  KeltorPtr<CKVQueryExpr> ParseIf();
  KeltorPtr<CKVQueryExpr> ParseSwitch();
  KeltorPtr<CKVQueryExpr> ParseLiteral();
  KeltorPtr<CKVQueryExpr> ParseSelf();
  KeltorPtr<CKVQueryExpr> ParseVariable();
  KeltorPtr<CKVQueryExpr> ParseGroupedExpr();
  KeltorPtr<CKVQueryExpr> ParseIndexedSet();

  KeltorPtr<CKVQueryExpr> BuildBinaryOp(int32_t eOpType, CKVQueryExpr* kvLeft, CKVQueryExpr* kvRight,
                                        const char* szUnknown);
  KeltorPtr<CKVQueryExpr> BuildPrefixOp(int32_t eOpType, CKVQueryExpr* kvOperand);

  CParseContext m_objContext;
  const std::vector<CQueryToken>& m_listTokens;
  std::size_t m_nNextToken = 0;
  CQueryToken m_objCurToken;
  std::vector<KeltorValuePtr> m_stackVariableNameSpaces;
  int32_t m_nDepth = 0;
  bool m_bTooDeep = false;
};
