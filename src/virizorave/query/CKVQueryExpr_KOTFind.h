// CKVQueryExpr_KOTFind ("QueryExpr_KOTFind"): find(?{x: x.a == e AND ...}, from) over the storage
// of a variable property, answered from the property's keyed object table: the most recent
// object (the last filed that is still there) of the entry whose key values the key expressions
// give, or the pool's null. The optimiser puts it in place of a find node; written for files it
// reads as that find again.
//
// The live instance ("QueryExprInst_KOTFind") outputs that object and follows the entry: when the
// most recent object leaves, the one filed before it becomes the output.
#pragma once

#include "virizorave/query/CKVQueryExprKOTKeyed.h"

class CKVQueryExpr_KOTFind : public CTmplTypedValue<CKVQueryExpr_KOTFind, CKVQueryExprKOTKeyed> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_KOTFind> Create(const CParseContext& rParseContext, CKVQueryExpr* kvFromExpr,
                                                CKVString* kvVarName, CKVObjectDef* kvKeyedObjectDef,
                                                int32_t nNumWhereExprs);

  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;

 protected:
  const char* GetKeyword() const override { return "find"; }
  const KOTSiteNames& GetSiteNames() const override;
  KeltorValuePtr EvaluateEntry(CKVKOTEntry* kvEntry) override;
};

class CKVQueryExprInst_KOTFind : public CTmplTypedValue<CKVQueryExprInst_KOTFind, CKVQueryExprInstKOTKeyed> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the message-target interface.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_KOTFind> Create(CKeltorPool* pPool, CKVQueryExpr_KOTFind* kvExpr,
                                                    CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                    CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

 protected:
  bool OnIndexReady() override { return true; }
  bool OnNoEntry() override;
  bool SetKOTEntry(CKVKOTEntry* kvEntry) override;
  bool ClearKOTEntry(bool bResetOutput) override;
  void OnIndexReleased() override {}
  bool HandleEntryObjectMessage(const CKeltorMessage* pMsg) override;
};
