#include "virizorave/query/CKVQueryExprCache.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryInst.h"
#include "ztcommon/ZTLogSources.h"

namespace {

std::size_t Combine(std::size_t nSeed, std::size_t nHash) {
  return nSeed ^ (nHash + 0x9e3779b9u + (nSeed << 6) + (nSeed >> 2));
}

// Null values hash to 0.
std::size_t HashOf(CKeltorValue* kvValue) {
  return kvValue ? static_cast<std::size_t>(static_cast<uint32_t>(kvValue->GetHashCode())) : 0u;
}

bool SameValue(CKeltorValue* kvA, CKeltorValue* kvB) {
  if (!kvA || !kvB) return kvA == kvB;
  return kvA == kvB || !kvA->NotEquals(kvB);
}

}  // namespace

namespace keltor {

CKeltorArray CloneArray(const CKeltorArray& rArray) {
  CKeltorArray arrCopy(rArray.GetPool(), rArray.GetSize());
  for (int32_t i = 0; i < rArray.GetSize(); ++i) arrCopy[i] = rArray[i];
  return arrCopy;
}

}  // namespace keltor

std::size_t CKVQueryExprCache::CFanKeyHash::operator()(const CFanKey& rKey) const {
  std::size_t nSeed = 0;
  nSeed = Combine(nSeed, HashOf(rKey.m_kvSelf.get()));
  nSeed = Combine(nSeed, HashOf(rKey.m_kvVarNameSpace.get()));
  std::size_t nArgs = 0;
  for (int32_t i = 0; i < rKey.m_arrArgs.GetSize(); ++i)
    if (CKeltorValue* kvArg = rKey.m_arrArgs[i].get()) nArgs = Combine(nArgs, HashOf(kvArg));
  return Combine(nSeed, nArgs);
}

bool CKVQueryExprCache::CFanKeyEqual::operator()(const CFanKey& rA, const CFanKey& rB) const {
  return SameValue(rA.m_kvSelf.get(), rB.m_kvSelf.get()) &&
         SameValue(rA.m_kvVarNameSpace.get(), rB.m_kvVarNameSpace.get()) && rA.m_arrArgs == rB.m_arrArgs;
}

const CKeltorTypeData* CKVQueryExprCache::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprCache> s_typeData("QueryExprCache", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprCache::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprCache> CKVQueryExprCache::Create(CKeltorPool* pPool, CKVQueryExpr* kvExpr,
                                                       CKeltorValue* kvArgNames) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvArgNames)) return nullptr;
  KeltorPtr<CKVQueryExprCache> kvValue = pPool->CreateValue<CKVQueryExprCache>();
  if (!kvValue) {
    zt_LogCreationFailed("kvValue");
    return nullptr;
  }
  kvValue->m_kvExpr = kvExpr;
  kvValue->m_kvArgNames = kvArgNames;
  kvValue->m_mapFans = FanMap(0, CFanKeyHash(), CFanKeyEqual(), FanMap::allocator_type(pPool));
  return kvValue;
}

CZTString CKVQueryExprCache::ToDebugString() const {
  return StringPrintf("[%s args=%s expr=%s]", GetTypeData()->GetName(), SafeToDebugString(m_kvArgNames.get()).c_str(),
                      SafeToDebugString(m_kvExpr.get()).c_str());
}

void CKVQueryExprCache::DestroyValue() {
  // Fans still running here belong to instances that were never stopped; their expressions stop
  // with them rather than write into targets that may be gone.
  FanMap mapFans(0, CFanKeyHash(), CFanKeyEqual(), m_mapFans.get_allocator());
  mapFans.swap(m_mapFans);
  for (auto& [objKey, kvFan] : mapFans)
    if (kvFan && kvFan->GetExprInst() && m_kvExpr) m_kvExpr->StopUpdatingQueryTarget(&kvFan->GetExprInst(), kvFan.get(), 0);
  mapFans.clear();
  m_kvArgNames = nullptr;
  m_kvExpr = nullptr;
}

bool CKVQueryExprCache::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                           CKeltorValue* kvVarNameSpace) {
  // The optimiser may be null, as everywhere in the expression nodes.
  if (!KV_CHECK_HANDED_IN(kvSelf)) return false;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK(m_mapFans.empty())) return false;
  KeltorPtr<CKVQueryExpr> kvOptimizedExpr = m_kvExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedExpr)) return false;
  // Seam: the optimiser's statistics hook arrives with the optimiser.
  m_kvExpr = kvOptimizedExpr;
  return true;
}

CKVQueryTargetFan* CKVQueryExprCache::FindFan(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                              const CKeltorArray& rArrArgs) {
  const CFanKey objKey{KeltorValuePtr(kvSelf), KeltorValuePtr(kvVarNameSpace), rArrArgs};
  auto it = m_mapFans.find(objKey);
  return it == m_mapFans.end() ? nullptr : it->second.get();
}

CKVQueryTargetFan* CKVQueryExprCache::GetOrCreateFan(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                                     const CKeltorArray& rArrArgs) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvArgNames)) return nullptr;
  const int32_t nNumNames = keltor::GetSize(m_kvArgNames.get());
  if (!KV_CHECK_AS(nNumNames == rArrArgs.GetSize(), "m_kvArgNames->GetSize() == rArrArgs.GetSize()")) return nullptr;
  if (CKVQueryTargetFan* kvFan = FindFan(kvSelf, kvVarNameSpace, rArrArgs)) return kvFan;
  KeltorPtr<CKVQueryTargetFan> kvFan = CKVQueryTargetFan::Create(GetPool());
  if (!kvFan) {
    LogCheck("Creation of %s failed in %s", "kvFan");
    return nullptr;
  }
  KeltorValuePtr kvExprNameSpace(kvVarNameSpace);
  if (nNumNames > 0) {
    KeltorPtr<CKVPropList> kvArgsNameSpace = CKVPropList::Create(GetPool(), kvVarNameSpace);
    if (!kvArgsNameSpace) {
      LogCheck("Creation of %s failed in %s", "kvArgsVarNameSpace");
      return nullptr;
    }
    for (int32_t i = 0; i < nNumNames; ++i) {
      KeltorValuePtr kvArgName = keltor::GetIndexedValue(m_kvArgNames.get(), i);
      auto* kvArgNameString = KeltorCast<CKVString>(kvArgName.get());
      if (!KV_CHECK_NOT_NULL_AS(kvArgNameString, "kvArgName")) return nullptr;
      CKeltorValue* kvArgValue = rArrArgs[i].get();
      if (!KV_CHECK_NOT_NULL(kvArgValue)) return nullptr;
      if (!kvArgsNameSpace->AddPropValueImpl(kvArgNameString, kvArgValue)) {
        LogCheck("Call %s failed in %s", "kvArgsVarNameSpace->AddPropValue(kvArgName, kvArgValue)");
        return nullptr;
      }
    }
    kvExprNameSpace = kvArgsNameSpace;
  }
  if (!m_kvExpr->StartUpdatingQueryTarget(&kvFan->GetExprInst(), kvFan.get(), 0, kvSelf, kvExprNameSpace.get())) {
    LogCheck("Call %s failed in %s",
             "m_kvExpr->StartUpdatingQueryTarget(&kvFan->GetExprInst(), kvFan, 0, kvSelf, kvVarNameSpace)");
    return nullptr;
  }
  CFanKey objKey{KeltorValuePtr(kvSelf), KeltorValuePtr(kvVarNameSpace), keltor::CloneArray(rArrArgs)};
  auto [it, bInserted] = m_mapFans.emplace(std::move(objKey), kvFan);
  (void)bInserted;
  return it->second.get();
}

bool CKVQueryExprCache::StopFan(FanMap::iterator itFan) {
  KeltorPtr<CKVQueryTargetFan> kvFan = itFan->second;
  if (!KV_CHECK_NOT_NULL(kvFan)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!m_kvExpr->StopUpdatingQueryTarget(&kvFan->GetExprInst(), kvFan.get(), 0)) {
    LogCheck("Call %s failed in %s", "m_kvExpr->StopUpdatingQueryTarget(&kvFan->GetExprInst(), kvFan, 0)");
    return false;
  }
  // Found again: stopping may have reached code that changed the map.
  for (auto it = m_mapFans.begin(); it != m_mapFans.end(); ++it) {
    if (it->second != kvFan) continue;
    m_mapFans.erase(it);
    break;
  }
  return true;
}

bool CKVQueryExprCache::StartUpdatingQueryTarget(CKVQueryInst* kvQueryInst, const CKeltorArray& rArrArgs) {
  if (!KV_CHECK_HANDED_IN(kvQueryInst)) return false;
  KeltorPtr<CKVQueryTargetFan> kvFan(GetOrCreateFan(kvQueryInst->GetSelf(), kvQueryInst->GetVarNameSpace(), rArrArgs));
  if (!KV_CHECK_NOT_NULL(kvFan)) return false;
  if (!kvFan->AddOutputTarget(kvQueryInst->GetQueryTarget(), kvQueryInst->GetTargetIndex())) {
    LogCheck("Call %s failed in %s", "kvFan->AddOutputTarget(kvQueryInst->GetQueryTarget(), kvQueryInst->GetTargetIndex())");
    // A fan nobody joined would run for ever.
    if (kvFan->GetNumOutputs() == 0) {
      const CFanKey objKey{KeltorValuePtr(kvQueryInst->GetSelf()), KeltorValuePtr(kvQueryInst->GetVarNameSpace()),
                           rArrArgs};
      auto it = m_mapFans.find(objKey);
      if (it != m_mapFans.end()) StopFan(it);
    }
    return false;
  }
  return true;
}

bool CKVQueryExprCache::StopUpdatingQueryTarget(CKVQueryInst* kvQueryInst, const CKeltorArray& rArrArgs, bool bClear) {
  if (!KV_CHECK_HANDED_IN(kvQueryInst)) return false;
  const CFanKey objKey{KeltorValuePtr(kvQueryInst->GetSelf()), KeltorValuePtr(kvQueryInst->GetVarNameSpace()),
                       rArrArgs};
  auto it = m_mapFans.find(objKey);
  if (!KV_CHECK_AS(it != m_mapFans.end(), "it != m_mapFans.end()")) return false;
  KeltorPtr<CKVQueryTargetFan> kvFan = it->second;
  if (!KV_CHECK_NOT_NULL(kvFan)) return false;
  const bool bRemoved =
      bClear ? kvFan->RemoveOutputTarget(kvQueryInst->GetQueryTarget(), kvQueryInst->GetTargetIndex())
             : kvFan->RemoveOutputTargetWithoutClearing(kvQueryInst->GetQueryTarget(), kvQueryInst->GetTargetIndex());
  if (!bRemoved) {
    LogCheck("Call %s failed in %s",
             bClear ? "kvFan->RemoveOutputTarget(kvQueryInst->GetQueryTarget(), kvQueryInst->GetTargetIndex())"
                    : "kvFan->RemoveOutputTargetWithoutClearing(kvQueryInst->GetQueryTarget(), "
                      "kvQueryInst->GetTargetIndex())");
    return false;
  }
  if (kvFan->GetNumOutputs() > 0) return true;
  it = m_mapFans.find(objKey);
  if (it == m_mapFans.end()) return true;
  return StopFan(it);
}

bool CKVQueryExprCache::ChangeQueryTargetArgs(CKVQueryInst* kvQueryInst, const CKeltorArray& rArrOldArgs,
                                              const CKeltorArray& rArrNewArgs) {
  if (!KV_CHECK_HANDED_IN(kvQueryInst)) return false;
  if (!StopUpdatingQueryTarget(kvQueryInst, rArrOldArgs, false)) {
    LogCheck("Call %s failed in %s", "StopUpdatingQueryTarget(kvQueryInst, rArrOldArgs, false)");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating using old args.  Could be one of args changed because one of the args changed.  "
           "Did you write a query loop?  That's one possibility. In: %s",
           ToSafeDebugCStr());
  }
  if (!StartUpdatingQueryTarget(kvQueryInst, rArrNewArgs)) {
    LogCheck("Call %s failed in %s", "StartUpdatingQueryTarget(kvQueryInst, rArrNewArgs)");
    return false;
  }
  return true;
}

void CKVQueryExprCache::WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryInst* kvQueryInst,
                                      const CKeltorArray& rArrArgs) {
  if (!KV_CHECK_HANDED_IN(kvQueryInst)) return;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  const CFanKey objKey{KeltorValuePtr(kvQueryInst->GetSelf()), KeltorValuePtr(kvQueryInst->GetVarNameSpace()),
                       rArrArgs};
  auto it = m_mapFans.find(objKey);
  if (!KV_CHECK_AS(it != m_mapFans.end(), "it != m_mapFans.end()")) return;
  CKVQueryTargetFan* kvFan = it->second.get();
  if (!KV_CHECK_NOT_NULL(kvFan)) return;
  m_kvExpr->WalkQueryTree(rWalker, kvFan->GetExprInst().get(), kvQueryInst->GetSelf(), kvQueryInst->GetVarNameSpace(),
                          "call internal", CQueryTreeWalker::FLAG_LAST_CHILD);
}
