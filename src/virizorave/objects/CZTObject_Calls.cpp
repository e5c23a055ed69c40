// The object as a whole: its definition's accessors, method calls through instance properties,
// resolution of the game-object references of a tree, and the tree's clean-up walk.
#include <unordered_set>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/objects/CClassExpectationTable.h"
#include "virizorave/objects/CKVGORefBase.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/query/CKVQueryTargetForPropBase.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

// ---- The definition.

bool CZTObject::ImplementsClass(const CClassSpecification* pClass) const {
  return m_lvObjDef && pClass && m_lvObjDef->GetClassSpecTable(pClass) != nullptr;
}

CZTString CZTObject::GetIDString() const { return StringPrintf("%s/%d", GetTypeNameCStr(), m_nObjectID); }

CKVPropDef* CZTObject::GetPropDef(CKVString* lvPropName) const {
  if (!KV_CHECK_NOT_NULL(m_lvObjDef)) return nullptr;
  return m_lvObjDef->GetPropDef(lvPropName);
}

CKVPropDef* CZTObject::GetPropDef(const CClassSpecification* pClass, int32_t nExpectedIndex) const {
  if (!KV_CHECK_NOT_NULL(m_lvObjDef)) return nullptr;
  return m_lvObjDef->GetPropDef(m_lvObjDef->GetPropertyID(pClass, nExpectedIndex));
}

CKVString* CZTObject::GetPropertyName(const CClassSpecification* pClass, int32_t nExpectedIndex) const {
  CKVPropDef* lvPropDef = GetPropDef(pClass, nExpectedIndex);
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return nullptr;
  return lvPropDef->GetName();
}

// ---- Queries and methods.

KeltorValuePtr CZTObject::CreateQueryInst(CKVString* lvPropName, CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                          const CKeltorArray& rQueryArgs) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvQueryTarget)) return nullptr;
  KeltorValuePtr lvQuery = GetInstancePropValue(lvPropName);
  if (!KV_CHECK_NOT_NULL(lvQuery)) return nullptr;
  KeltorValuePtr lvQueryInst = keltor::CreateQueryInstance(lvQuery.get(), lvQueryTarget, nTargetIndex, rQueryArgs);
  if (!lvQueryInst) LogCheck("Creation of %s failed in %s", "lvQueryInst");
  return lvQueryInst;
}

KeltorValuePtr CZTObject::CallMethod(CKVString* lvPropName, const CKeltorArray& rArgs) {
  return CallMethodOrNull(lvPropName, rArgs, false);
}

KeltorValuePtr CZTObject::CallOptionalMethod(CKVString* lvPropName, const CKeltorArray& rArgs) {
  return CallMethodOrNull(lvPropName, rArgs, true);
}

KeltorValuePtr CZTObject::CallMethodOrNull(CKVString* lvPropName, const CKeltorArray& rArgs, bool bOptional) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  KeltorValuePtr lvMethod = GetInstancePropValue(lvPropName);
  if (!lvMethod) {
    if (bOptional) return KeltorValuePtr(GetNullValue());
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had no method named '%s' in %d %s", lvPropName->GetChars(),
           m_nObjectID, GetTypeNameCStr());
    return nullptr;
  }
  KeltorValuePtr lvResult = keltor::Call(lvMethod.get(), this, nullptr, rArgs);
  if (!lvResult) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to call value %s named '%s' as a method in %d %s",
           lvMethod->ToSafeDebugCStr(), lvPropName->GetChars(), m_nObjectID, GetTypeNameCStr());
    return nullptr;
  }
  return lvResult;
}

CKVQueryTargetForPropBase* CZTObject::GetPropQueryTarget(CKVString* lvPropName) const {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  PropData* pPropData = GetProperty(lvPropName);
  if (!KV_CHECK_NOT_NULL(pPropData)) return nullptr;
  return pPropData->GetQueryTarget();
}

KeltorValuePtr CZTObject::BuiltinQuery_getObjectsOfType(const CKeltorArray& rArgs) {
  CKVType* lvType = nullptr;
  KeltorValuePtr lvResult = KV_ConvertArgs(rArgs, lvType);
  if (KeltorIsFailure(lvResult)) {
    const CKVError* lvError = KeltorCast<CKVError>(lvResult.get());
    LogErrorIn("lvResult", lvError ? CKVString::CStr(lvError->GetMessage()) : "NULL VALUE");
    return lvResult;
  }
  return GetObjectsOfType(lvType);
}

// ---- Game-object references.

bool CZTObject::ResolveGORefs(CZTObject* lpObjGameRoot, bool* pbAllResolved, CKeltorValue* lvFailureCallback) {
  if (!KV_CHECK_NOT_NULL(lpObjGameRoot)) return false;
  bool bAllResolved = true;
  const int32_t nNumProps = GetNumProperties();
  for (int32_t nPropertyID = 0; nPropertyID < nNumProps; ++nPropertyID) {
    PropData* pPropData = GetPropData(nPropertyID);
    if (!KV_CHECK_NOT_NULL(pPropData)) continue;
    bool bResolvedRefsForValue = true;
    if (pPropData->IsVariable()) {
      const int32_t nUpperBound = pPropData->GetIndexUpperBound();
      for (int32_t nIndex = 0; nIndex < nUpperBound; ++nIndex) {
        if (!pPropData->IsValidIndex(nIndex)) continue;
        KeltorValuePtr lvValue = pPropData->GetIndexedValue(nIndex);
        if (!KV_CHECK_NOT_NULL(lvValue)) continue;
        if (!ResolveGORefValue(lpObjGameRoot, pPropData, nIndex, lvValue.get(), &bResolvedRefsForValue,
                               lvFailureCallback))
          LogCheck("Call %s failed in %s",
                   "ResolveGORefValue(lpObjGameRoot, pPropData, nIndex, lvValue.get(), &bResolvedRefsForValue, "
                   "lvFailureCallback)");
        else
          bAllResolved = bAllResolved && bResolvedRefsForValue;
      }
    } else {
      // Held while the slot may replace it with the object it names.
      KeltorValuePtr lvValue(pPropData->GetValue());
      if (!KV_CHECK_NOT_NULL(lvValue)) continue;
      if (!ResolveGORefValue(lpObjGameRoot, pPropData, -1, lvValue.get(), &bResolvedRefsForValue, lvFailureCallback))
        LogCheck("Call %s failed in %s",
                 "ResolveGORefValue(lpObjGameRoot, pPropData, -1, lvValue, &bResolvedRefsForValue, lvFailureCallback)");
      else
        bAllResolved = bAllResolved && bResolvedRefsForValue;
    }
  }
  if (pbAllResolved) *pbAllResolved = bAllResolved;
  return true;
}

bool CZTObject::ResolveGORefValue(CZTObject* lpObjGameRoot, PropData* pPropData, int32_t nIndex,
                                  CKeltorValue* lvValue, bool* pbResolved, CKeltorValue* lvFailureCallback) {
  if (!KV_CHECK_HANDED_IN(lpObjGameRoot) || !KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvValue))
    return false;
  CKVPropDef* lvPropDef = pPropData->GetPropDef();
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return false;
  bool bResolved = true;
  if (CKVGORefBase* lvRef = KeltorCast<CKVGORefBase>(lvValue)) {
    KeltorPtr<CZTObject> lvResolved = lvRef->Resolve(lpObjGameRoot);
    if (lvResolved) {
      // A slot of references keeps the reference; only a slot of objects takes the object.
      if (pPropData->IsValueType<CZTObject>()) {
        CZTObject* pResolveValue = lvResolved.get();
        if (nIndex >= 0) {
          if (!pPropData->SetIndexedValue(nIndex, pResolveValue)) {
            LogCheck("Call %s failed in %s", "pPropData->SetIndexedValue(nIndex, pResolveValue)");
            return false;
          }
        } else if (!pPropData->SetValue(pResolveValue)) {
          LogCheck("Call %s failed in %s", "pPropData->SetValue(pResolveValue)");
          return false;
        }
      }
    } else {
      CZTString strSlot;
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "Invalid ref %s in %s in %d %s.", lvValue->ToSafeDebugCStr(),
             pPropData->GetDebugString(strSlot).c_str(), m_nObjectID, GetTypeNameCStr());
      bResolved = false;
      if (lvFailureCallback) {
        CKeltorArray arrArgs(GetPool(), {this, lvPropDef});
        KeltorValuePtr lvResult = keltor::Call(lvFailureCallback, nullptr, nullptr, arrArgs);
        if (KeltorIsFailure(lvResult)) {
          const CKVError* lvError = KeltorCast<CKVError>(lvResult.get());
          LogErrorIn("lvResult", lvError ? CKVString::CStr(lvError->GetMessage())
                                         : (lvResult ? lvResult->ToSafeDebugCStr() : "NULL VALUE"));
          return false;
        }
      }
    }
  } else if (CZTObject* lvObject = KeltorCast<CZTObject>(lvValue); lvObject && lvObject->IsChildAt(pPropData, nIndex)) {
    // A child stored here, not a reference to an object elsewhere: its tree is part of this one.
    bool bResolvedAllRefs = true;
    if (!lvObject->ResolveGORefs(lpObjGameRoot, &bResolvedAllRefs, lvFailureCallback)) {
      LogCheck("Call %s failed in %s", "lvObject->ResolveGORefs(lpObjGameRoot, &bResolvedAllRefs, lvFailureCallback)");
      return false;
    }
    bResolved = bResolvedAllRefs;
  }
  if (pbResolved) *pbResolved = bResolved;
  return true;
}

// ---- Clean-up walk.

void CZTObject::NotifyTreeCleanup() {
  std::unordered_set<int32_t> setVisited;
  NotifyTreeCleanup(setVisited);
}

void CZTObject::NotifyTreeCleanup(std::unordered_set<int32_t>& rSetVisited) {
  if (!rSetVisited.insert(m_nObjectID).second) return;
  OnTreeCleanup();
  std::vector<CZTObject*> listChildren;
  if (!GetChildObjects(listChildren)) return;
  for (CZTObject* pChild : listChildren) pChild->NotifyTreeCleanup(rSetVisited);
}
