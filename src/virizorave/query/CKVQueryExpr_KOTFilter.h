// CKVQueryExpr_KOTFilter ("QueryExpr_KOTFilter"): filter(?{x: x.a == e AND ...}, from) over the
// storage of a variable property, answered from the property's keyed object table: the objects of
// the one entry whose key values the key expressions give. The optimiser puts it in place of a
// filter node; written for files it reads as that filter again.
//
//   KeltorPtr<CKVQueryExpr_KOTFilter> kv = CKVQueryExpr_KOTFilter::Create(rContext, kvFrom, kvX, kvUnitDef, 2);
//   kv->SetWhereExpr(0, kvOwnerDef, kvOwnerExpr);   // every slot before an instance is made
//
// The live instance ("QueryExprInst_KOTFilter") publishes an indexed-set proxy once every key value
// is known, and changes it only by the objects that join or leave the matching entry.
#pragma once

#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/query/CKVQueryExprKOTKeyed.h"

class CKVQueryExpr_KOTFilter : public CTmplTypedValue<CKVQueryExpr_KOTFilter, CKVQueryExprKOTKeyed> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_KOTFilter> Create(const CParseContext& rParseContext, CKVQueryExpr* kvFromExpr,
                                                  CKVString* kvVarName, CKVObjectDef* kvKeyedObjectDef,
                                                  int32_t nNumWhereExprs);

  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;

 protected:
  const char* GetKeyword() const override { return "filter"; }
  const KOTSiteNames& GetSiteNames() const override;
  // A new indexed set of the entry's objects, most recently filed first.
  KeltorValuePtr EvaluateEntry(CKVKOTEntry* kvEntry) override;
};

class CKVQueryExprInst_KOTFilter : public CTmplTypedValue<CKVQueryExprInst_KOTFilter, CKVQueryExprInstKOTKeyed> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the message-target interface.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_KOTFilter> Create(CKeltorPool* pPool, CKVQueryExpr_KOTFilter* kvExpr,
                                                      CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                      CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);
  void DestroyValue() override;

 protected:
  bool OnIndexReady() override;
  bool OnNoEntry() override { return true; }
  bool SetKOTEntry(CKVKOTEntry* kvEntry) override;
  // The output set stays published, emptied.
  bool ClearKOTEntry(bool bResetOutput) override;
  void OnIndexReleased() override;
  bool HandleEntryObjectMessage(const CKeltorMessage* pMsg) override;

 private:
  KeltorPtr<CKVIndexedSetProxy> m_kvOutputProxy;
  // Output object -> its index in the proxy.
  KeltorPtr<CKVMap> m_kvOutputMap;
};
