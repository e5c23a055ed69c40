// CKVTypeWrapper: what the query optimiser is told an expression will produce: a wrapper
// ("TypeWrapper") around a property definition, an object definition or a type, or around nothing
// when the kind of result is unknown. Users test the wrapped value by type:
//
//   KeltorValuePtr lvResult = lvExpr->AnalyzeResult(lvSelf, lvVarNameSpace);
//   if (auto* lvWrapper = KeltorPtrCast<CKVTypeWrapper>(lvResult))
//     if (CKVType* lvType = KeltorCast<CKVType>(lvWrapper->GetWrapped())) ...
//
// A pool keeps one unknown wrapper (CKeltorPool::GetUnknownTypeWrapper), so unknown results cost
// no new value.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVTypeWrapper : public CTmplTypedValue<CKVTypeWrapper, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  static KeltorPtr<CKVTypeWrapper> CreateForUnknown(CKeltorPool* lpObjPool);
  static KeltorPtr<CKVTypeWrapper> CreateForPropDef(CKeltorPool* lpObjPool, CKeltorValue* lvPropDef);
  static KeltorPtr<CKVTypeWrapper> CreateForObjectDef(CKeltorPool* lpObjPool, CKeltorValue* lvObjectDef);
  static KeltorPtr<CKVTypeWrapper> CreateForType(CKeltorPool* lpObjPool, CKVType* lvType);

  // The property definition, object definition or type; null for the unknown wrapper.
  CKeltorValue* GetWrapped() const { return m_lvWrapped.get(); }
  CZTString ToDebugString() const override;
  void DestroyValue() override { m_lvWrapped = nullptr; }

 private:
  static KeltorPtr<CKVTypeWrapper> Make(CKeltorPool* lpObjPool, CKeltorValue* lvWrapped);

  KeltorPtr<CKeltorValue> m_lvWrapped;
};
