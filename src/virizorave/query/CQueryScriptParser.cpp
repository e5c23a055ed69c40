#include "virizorave/query/CQueryScriptParser.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVUnparsedQuery.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLogSources.h"

namespace {

using T = CQueryToken;

void LogProduction(const char* szName) {
  ZT_LOG(g_LogSrc_QueryScriptParser, ZT_LOG_DEBUG, "Production: %s", szName);
}

}  // namespace

KeltorPtr<CKVIndexedList> CQueryScriptParser::ParseScript(CKeltorValue* lvSourceList,
                                                          const CParseContext& rObjContext) {
  if (!ZT_CHECK_HANDED_IN(lvSourceList)) return nullptr;
  KeltorValuePtr lvIter = keltor::GetIterator(lvSourceList);
  KeltorPtr<CKVIndexedList> lvQueryList;
  {
    CQueryScriptParser objParser(lvIter.get(), rObjContext);
    lvQueryList = objParser.ParseScript();
  }
  if (!lvQueryList) zt_LogIsNull("lvQueryList");
  return lvQueryList;
}

CQueryScriptParser::CQueryScriptParser(CKeltorValue* lvIterSources, const CParseContext& rObjContext)
    : m_objLexer(lvIterSources, rObjContext), m_objContext(rObjContext) {
  Advance();
}

bool CQueryScriptParser::AdvanceOneToken() {
  m_objLexer.GetNextToken(m_objCurToken);
  if (g_LogSrc_QueryScriptParser.Admits(ZT_LOG_DEBUG)) m_objCurToken.OutputDebugInfo();
  return true;
}

bool CQueryScriptParser::Advance() {
  for (;;) {
    AdvanceOneToken();
    const int32_t eType = m_objCurToken.GetType();
    if (eType == T::TOKEN_TYPE_NEWLINE || eType == T::TOKEN_TYPE_COMMENT) continue;
    if (eType != T::TOKEN_TYPE_ERROR) return true;
    ReportError("Tokenization Error: %s", CKeltorValue::ToSafeDebugCStr(m_objCurToken.GetValue().get()));
  }
}

KeltorPtr<CKVString> CQueryScriptParser::MatchIdentifier() {
  if (m_objCurToken.GetType() != T::TOKEN_TYPE_IDENTIFIER) return nullptr;
  KeltorPtr<CKVString> lvName(KeltorPtrCast<CKVString>(m_objCurToken.GetValue()));
  Advance();
  if (!lvName) ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Identifier token had NULL property name.");
  return lvName;
}

bool CQueryScriptParser::MatchToken(int32_t eType) {
  if (m_objCurToken.GetType() != eType) return false;
  return Advance();
}

void CQueryScriptParser::ReportError(const char* szFormat, ...) {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) return;
  va_list args;
  va_start(args, szFormat);
  char szBuffer[1024];
  const int nLength = vsnprintf(szBuffer, sizeof(szBuffer), szFormat, args);
  va_end(args);
  if (nLength < 0) return;
  const CParseContext& rPosition = m_objCurToken.GetParseContext();
  const char* szResource = rPosition.m_lvResourceName ? rPosition.m_lvResourceName->CStr() : "";
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s(%d:%d): %s", szResource, rPosition.m_nLine, rPosition.m_nColumn,
         szBuffer);
}

KeltorPtr<CKVIndexedList> CQueryScriptParser::ParseScript() {
  LogProduction("script");
  KeltorPtr<CKVIndexedList> lvQueryList = CKVIndexedList::Create(m_objContext.m_pPool);
  if (!ZT_CHECK_NOT_NULL(lvQueryList)) return nullptr;
  KeltorPtr<CKVString> lvName = MatchIdentifier();
  if (!lvName) {
    ReportError("Syntax Error: Expected identifier.  Got %s instead.", m_objCurToken.GetTypeName());
    return nullptr;
  }
  for (;;) {
    if (m_objCurToken.GetType() != T::TOKEN_TYPE_ASSIGN) {
      ReportError("Syntax Error: Expected assignment.  Got %s instead.", m_objCurToken.GetTypeName());
      return nullptr;
    }
    Advance();
    KeltorPtr<CKVUnparsedQuery> lvQuery = ParseQuery();
    if (!ZT_CHECK_NOT_NULL(lvQuery)) return nullptr;
    KeltorPtr<CKVTuple> lvPair = CKVTuple::Create(m_objContext.m_pPool, 2);
    if (!ZT_CHECK_NOT_NULL(lvPair)) return nullptr;
    lvPair->SetTupleValue(0, lvName.get());
    lvPair->SetTupleValue(1, lvQuery.get());
    if (!lvQueryList->AppendListItemImpl(lvPair.get())) {
      zt_LogCallFailed("lvQueryList->AppendListItem(lvPair)");
      return nullptr;
    }
    if (m_objCurToken.GetType() == T::TOKEN_TYPE_END_OF_INPUT) {
      Advance();
      return lvQueryList;
    }
    lvName = MatchIdentifier();
    if (!lvName) {
      ReportError("Syntax Error: Expected identifier.  Got %s instead.", m_objCurToken.GetTypeName());
      return nullptr;
    }
  }
}

KeltorPtr<CKVUnparsedQuery> CQueryScriptParser::ParseQuery() {
  LogProduction("query");
  if (m_objCurToken.GetType() != T::TOKEN_TYPE_QUERY) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to parse query with invalid token at cur position.");
    return nullptr;
  }
  Advance();
  if (m_objCurToken.GetType() != T::TOKEN_TYPE_OPEN_BRACE) {
    ReportError("Syntax Error: Expected left brace.  Got %s instead.", m_objCurToken.GetTypeName());
    return nullptr;
  }
  Advance();
  std::vector<KeltorPtr<CKVString>> listNames;
  if (m_objCurToken.GetType() == T::TOKEN_TYPE_IDENTIFIER) {
    KeltorPtr<CKVString> lvArgName = MatchIdentifier();
    if (!ZT_CHECK_NOT_NULL(lvArgName)) return nullptr;
    listNames.push_back(std::move(lvArgName));
    while (m_objCurToken.GetType() == T::TOKEN_TYPE_COMMA) {
      Advance();
      lvArgName = MatchIdentifier();
      if (!lvArgName) {
        ReportError("Syntax Error: Identifier of argument name.  Got %s instead.", m_objCurToken.GetTypeName());
        return nullptr;
      }
      listNames.push_back(std::move(lvArgName));
    }
    if (!MatchToken(T::TOKEN_TYPE_COLON)) {
      ReportError("Syntax Error: Expected colon or comma.  Got %s instead.", m_objCurToken.GetTypeName());
      return nullptr;
    }
  } else if (m_objCurToken.GetType() == T::TOKEN_TYPE_COLON) {
    Advance();
  } else {
    ReportError("Syntax Error: Expected colon or identifier.  Got %s instead.", m_objCurToken.GetTypeName());
    return nullptr;
  }
  CKeltorPool* pPool = m_objContext.m_pPool;
  KeltorPtr<CKVTuple> lvArgNames = CKVTuple::Create(pPool, static_cast<int32_t>(listNames.size()));
  if (!ZT_CHECK_NOT_NULL(lvArgNames)) return nullptr;
  KeltorPtr<CKVPropList> lvVarNameSpace = CKVPropList::Create(pPool, m_objContext.m_lvVariableNameSpace.get());
  if (!ZT_CHECK_NOT_NULL(lvVarNameSpace)) return nullptr;
  for (int32_t nArg = 0; nArg < static_cast<int32_t>(listNames.size()); ++nArg) {
    CKVString* lvArgName = listNames[static_cast<std::size_t>(nArg)].get();
    if (!lvArgNames->SetTupleValue(nArg, lvArgName)) {
      zt_LogCallFailed("lvArgNames->SetTupleValue(nArg, lvArgName)");
      return nullptr;
    }
    if (!lvVarNameSpace->AddPropValueImpl(lvArgName, pPool->GetNull())) {
      zt_LogCallFailed("lvVarNameSpace->AddPropValue(lvArgName, Null())");
      return nullptr;
    }
  }
  std::vector<CQueryToken> listBody;
  int32_t nDepth = 0;
  for (;;) {
    const int32_t eType = m_objCurToken.GetType();
    if (eType == T::TOKEN_TYPE_END_OF_INPUT) {
      ReportError("Syntax Error: Got end of input while looking for '}' to end query.");
      return nullptr;
    }
    if (eType == T::TOKEN_TYPE_CLOSE_BRACE) {
      if (nDepth == 0) break;
      --nDepth;
    } else if (eType == T::TOKEN_TYPE_OPEN_BRACE) {
      ++nDepth;
    }
    listBody.push_back(m_objCurToken);
    Advance();
  }
  listBody.emplace_back(m_objContext, T::TOKEN_TYPE_END_OF_INPUT, nullptr);
  if (!ZT_CHECK(MatchToken(T::TOKEN_TYPE_CLOSE_BRACE))) return nullptr;
  ZT_LOG(g_LogSrc_QueryScriptParser, ZT_LOG_DEBUG, "Finished collecting expression tokens.");
  KeltorPtr<CKVUnparsedQuery> lvQuery = CKVUnparsedQuery::Create(pPool, lvVarNameSpace.get(), lvArgNames.get(), listBody);
  if (!ZT_CHECK_NOT_NULL(lvQuery)) return nullptr;
  return lvQuery;
}
