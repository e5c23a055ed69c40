// The query optimisation of a description: scripts in place, stored values replaced by their
// optimised forms, child descriptions in a scope that binds "def".
#include <vector>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLogSources.h"

bool CKVObjectDesc::OptimizeQueries(CQueryOptimizer* pOptimizer, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return false;
  if (!KV_CHECK_NOT_NULL(m_pVecScripts)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_lvObjectDef, "lvObjectDef")) return false;
  CKeltorPool* pPool = GetPool();
  KeltorPtr<CKVTypeWrapper> lvSelfType = CKVTypeWrapper::CreateForObjectDef(pPool, m_lvObjectDef.get());
  if (!lvSelfType) {
    LogCheck("Creation of %s failed in %s", "lvSelfType");
    return false;
  }
  CKeltorValue* lvSelf = lvSelfType.get();
  // Seam: the Query interface takes a CKVType as self, which a wrapper of a definition is not:
  // script queries are optimised against the object type until the interface takes the wrapper.
  CKVType* lvScriptSelfType = pPool->GetRegisteredType<CZTObject>();
  if (!KV_CHECK_NOT_NULL(lvScriptSelfType)) return false;
  for (const KeltorPtr<CKeltorValue>& lvScript : *m_pVecScripts) {
    if (!KV_CHECK_NOT_NULL(lvScript)) return false;
    KeltorValuePtr itScriptItem = keltor::IterScriptProperties(lvScript.get());
    if (!KV_CHECK_AS(itScriptItem, "itScriptItem.IsValid()")) return false;
    for (KeltorValuePtr lvScriptItem = keltor::GetNext(itScriptItem.get());
         !lvScriptItem || !lvScriptItem->IsEndOfIter(); lvScriptItem = keltor::GetNext(itScriptItem.get())) {
      if (!KV_CHECK_NOT_NULL(lvScriptItem)) return false;
      KeltorValuePtr lvQuery = keltor::GetIndexedValue(lvScriptItem.get(), 1);
      if (!KV_CHECK_NOT_NULL(lvQuery)) return false;
      if (!lvQuery->Implements<CKeltorQueryInterface>()) continue;
      if (!keltor::OptimizeQuery(lvQuery.get(), pOptimizer, lvScriptSelfType, lvVarNameSpace)) {
        LogCheck("Call %s failed in %s", "lvQuery->OptimizeQuery(pOptimizer, lvSelfType.get(), lvVarNameSpace)");
        return false;
      }
    }
  }
  KeltorPtr<CKVPropList> lvVarNameSpaceForChildren = CKVPropList::Create(pPool, lvVarNameSpace);
  if (!lvVarNameSpaceForChildren) {
    LogCheck("Creation of %s failed in %s", "lvVarNameSpaceForChildren");
    return false;
  }
  if (!lvVarNameSpaceForChildren->AddPropValueImpl(pPool->GetPropNameDef(), lvSelfType.get())) {
    LogCheck("Call %s failed in %s", "lvVarNameSpaceForChildren->AddPropValue(GetPropNameDef(), lvSelfType)");
    return false;
  }
  // The map changes only after the walk over its keys.
  std::vector<KeltorValuePtr> vecKeys;
  KeltorValuePtr itPropDef = IterKeysImpl();
  if (!KV_CHECK_AS(itPropDef, "itPropDef.IsValid()")) return false;
  for (KeltorValuePtr lvKey = keltor::GetNext(itPropDef.get()); lvKey && !lvKey->IsEndOfIter();
       lvKey = keltor::GetNext(itPropDef.get()))
    vecKeys.push_back(lvKey);
  for (const KeltorValuePtr& lvPropDef : vecKeys) {
    KeltorValuePtr lvPropValue = GetKeyedItemImpl(lvPropDef.get());
    if (!KV_CHECK_NOT_NULL(lvPropValue)) return false;
    if (auto* lvList = KeltorPtrCast<CKVIndexedList>(lvPropValue)) {
      for (int32_t nIndex = 0; nIndex < lvList->GetIndexUpperBoundImpl(); ++nIndex) {
        KeltorValuePtr lvElement = lvList->GetIndexedValueImpl(nIndex);
        if (!KV_CHECK_NOT_NULL_AS(lvElement, "lvPropValue")) return false;
        KeltorValuePtr lvOptimizedValue =
            OptimizePropValue(pOptimizer, lvElement.get(), lvSelf, lvVarNameSpace, lvVarNameSpaceForChildren.get());
        if (!KV_CHECK_NOT_NULL(lvOptimizedValue)) return false;
        if (lvOptimizedValue != lvElement && !lvList->SetIndexedValueImpl(nIndex, lvOptimizedValue.get())) {
          LogCheck("Call %s failed in %s", "lvList->SetIndexedValue(nIndex, lvOptimizedValue)");
          return false;
        }
      }
      continue;
    }
    KeltorValuePtr lvOptimizedValue =
        OptimizePropValue(pOptimizer, lvPropValue.get(), lvSelf, lvVarNameSpace, lvVarNameSpaceForChildren.get());
    if (!KV_CHECK_NOT_NULL(lvOptimizedValue)) return false;
    if (lvOptimizedValue != lvPropValue && !SetKeyedItemImpl(lvPropDef.get(), lvOptimizedValue.get())) {
      LogCheck("Call %s failed in %s", "SetKeyedItem(lvPropDef, lvOptimizedValue)");
      return false;
    }
  }
  return true;
}

KeltorPtr<CKeltorValue> CKVObjectDesc::OptimizePropValue(CQueryOptimizer* pOptimizer, CKeltorValue* lvPropValue,
                                                         CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                                                         CKeltorValue* lvVarNameSpaceForChildren) {
  if (!KV_CHECK_HANDED_IN(lvPropValue)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpaceForChildren)) return nullptr;
  if (auto* lvExpr = KeltorCast<CKVQueryExpr>(lvPropValue)) {
    KeltorPtr<CKVQueryExpr> lvOptimizedExpr = lvExpr->OptimizeExpression(pOptimizer, lvSelf, lvVarNameSpace);
    if (!KV_CHECK_NOT_NULL(lvOptimizedExpr)) return nullptr;
    if (auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvOptimizedExpr)) {
      CKeltorValue* lvLiteralValue = lvLiteral->GetValue();
      if (!KV_CHECK_NOT_NULL(lvLiteralValue)) return nullptr;
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized property value to %s from query expr %s",
             lvLiteralValue->ToSafeDebugCStr(), lvExpr->ToSafeDebugCStr());
      return KeltorPtr<CKeltorValue>(lvLiteralValue);
    }
    // Seam: pOptimizer->RecordStatsForOptimizedQueryExpr(lvOptimizedExpr) records statistics here
    // once the optimiser exists; it records nothing and always succeeds.
    return lvOptimizedExpr;
  }
  if (auto* lvChildDesc = KeltorCast<CKVObjectDesc>(lvPropValue)) {
    if (!lvChildDesc->OptimizeQueries(pOptimizer, lvVarNameSpaceForChildren)) {
      LogCheck("Call %s failed in %s", "lvChildDesc->OptimizeQueries(pOptimizer, lvVarNameSpaceForChildren)");
      return nullptr;
    }
  }
  return KeltorPtr<CKeltorValue>(lvPropValue);
}
