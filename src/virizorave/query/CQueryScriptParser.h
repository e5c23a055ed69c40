// CQueryScriptParser: splits a query script ("name = ?{args: body}" entries) into its named
// queries without parsing their bodies: each body is kept as its tokens in a CKVUnparsedQuery,
// parsed when the query is first needed.
//
//   KeltorPtr<CKVIndexedList> lvQueries = CQueryScriptParser::ParseScript(lvSourceList, objContext);
//   // tuples (name string, CKVUnparsedQuery) in script order; null after a syntax error
#pragma once

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/query/CQueryLexer.h"
#include "virizorave/query/CQueryToken.h"

class CKVIndexedList;
class CKVUnparsedQuery;

class CQueryScriptParser {
 public:
  static KeltorPtr<CKVIndexedList> ParseScript(CKeltorValue* lvSourceList, const CParseContext& rObjContext);

  CQueryScriptParser(CKeltorValue* lvIterSources, const CParseContext& rObjContext);

  KeltorPtr<CKVIndexedList> ParseScript();
  KeltorPtr<CKVUnparsedQuery> ParseQuery();

 private:
  bool AdvanceOneToken();
  bool Advance();
  KeltorPtr<CKVString> MatchIdentifier();
  bool MatchToken(int32_t eType);
  void ReportError(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

  CQueryLexer m_objLexer;
  CParseContext m_objContext;
  CQueryToken m_objCurToken;
};
