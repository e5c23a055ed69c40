// CKVScript_KeltorQuery ("Script_KeltorQuery"): a script of the query language, script type
// "application/x-keltor-query": named queries whose names are known at once and whose bodies
// are parsed on the first IterScriptProperties.
//
//   KeltorValuePtr lvScript = pPool->ParseScript(lvType, objContext, lvSourceList);
//   KeltorValuePtr itNames = keltor::IterScriptPropNames(lvScript.get());   // before any parse
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CParseContext.h"

class CKVIndexedList;

class CKVScript_KeltorQuery : public CTmplTypedValue<CKVScript_KeltorQuery, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVScript_KeltorQuery> Create(CKeltorPool* pPool, const CParseContext& rObjContext,
                                                 CKeltorValue* lvSourceList);

  static KeltorPtr<CKVString> GetScriptTypeImpl(CKeltorPool* pPool);
  static KeltorValuePtr ParseScriptImpl(const CParseContext& rContext, CKeltorValue* lvSourceList);
  const CParseContext& GetScriptParseContextImpl() const { return m_objContext; }
  KeltorValuePtr GetScriptSourceListImpl() const { return m_lvSourceList; }
  KeltorValuePtr IterScriptPropNamesImpl();
  KeltorValuePtr IterScriptPropertiesImpl();
  KeltorValuePtr GetIteratorImpl();
  void DestroyValue() override;

 private:
  CParseContext m_objContext;
  KeltorValuePtr m_lvSourceList;
  KeltorPtr<CKVIndexedList> m_lvPropNameList;
  KeltorPtr<CKVIndexedList> m_lvUnparsedQueryList;
  KeltorPtr<CKVIndexedList> m_lvQueryList;
};
