// CKVUnparsedQuery ("UnparsedQuery"): one query of a query script between reading and parsing:
// the body's tokens, the argument names and the scope the body is parsed in. Parse makes a new
// query value from them on every call; the caller keeps it.
//
//   KeltorPtr<CKeltorValue> lvQuery = lvUnparsed->Parse();   // null after the parser's report
#pragma once

#include <vector>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/query/CQueryToken.h"

class CKVTuple;

class CKVUnparsedQuery : public CTmplTypedValue<CKVUnparsedQuery, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // listTokens: the body, ending with END_OF_INPUT.
  static KeltorPtr<CKVUnparsedQuery> Create(CKeltorPool* lpObjPool, CKeltorValue* lvVarNameSpace, CKVTuple* lvArgNames,
                                            const std::vector<CQueryToken>& listTokens);

  KeltorPtr<CKeltorValue> Parse();
  const std::vector<CQueryToken>& GetTokens() const { return m_listTokens; }
  CKVTuple* GetArgNames() const { return m_lvArgNames.get(); }
  void DestroyValue() override;

 private:
  KeltorPtr<CKeltorValue> m_lvVarNameSpace;
  KeltorPtr<CKVTuple> m_lvArgNames;
  std::vector<CQueryToken> m_listTokens;
};
