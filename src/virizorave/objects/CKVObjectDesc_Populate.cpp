// Applying a processed description to an object that exists: registration, prototypes, own values
// (child objects depth first) and scripts.
#include <utility>
#include <vector>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVObjectRef.h"
#include "virizorave/objects/CKVObjectRefMap.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

CZTString SlotText(const PropData* pPropData) {
  CZTString strOut;
  PropData::GetDebugString(pPropData, strOut);
  return strOut;
}

}  // namespace

bool CKVObjectDesc::PopulateObject(CZTObject* lvObject, CKeltorValue* lvVarNameSpace, CKVObjectRefMap* lvRefMap) {
  if (!KV_CHECK_HANDED_IN(lvObject)) return false;
  CKeltorPool* pPool = GetPool();
  CObjectManager* pOM = pPool ? pPool->GetObjectManager() : nullptr;
  if (!KV_CHECK_NOT_NULL(pOM) || !KV_CHECK_NOT_NULL_AS(m_objModuleID.GetNameSpace(), "pNameSpace") ||
      !KV_CHECK_NOT_NULL(m_lvObjectDef) || !KV_CHECK_NOT_NULL(m_pVecPrototypes))
    return false;
  // Registration comes first, so that a description that names its object fails without a map
  // before anything is applied.
  if (m_lvStrID) {
    if (!KV_CHECK_HANDED_IN(lvRefMap)) return false;
    if (!lvRefMap->NotifyObjectCreated(m_lvStrID.get(), lvObject)) {
      LogCheck("Call %s failed in %s", "lvRefMap->NotifyObjectCreated(m_lvStrID.get(), lvObject)");
      return false;
    }
  }
  CKVObjectDef* lvObjectDef = lvObject->GetObjDef();
  if (!lvObjectDef || !lvObjectDef->IsDerivedFrom(m_lvObjectDef.get())) {
    pOM->GenerateError(m_lvSource.get(),
                       "Tried to populate object %d %s with description %s, which requires the object be an "
                       "instance of %s",
                       lvObject->GetObjectID(), lvObjectDef ? lvObjectDef->GetNameCStr() : "(null)", ToSafeDebugCStr(),
                       m_lvObjectDef->ToSafeDebugCStr());
    return false;
  }
  if (!lvVarNameSpace) lvVarNameSpace = GetModuleVariableScope();
  if (!KV_CHECK_NOT_NULL(lvVarNameSpace)) return false;
  for (const KeltorPtr<CKVObjectDesc>& lvObjectDesc : *m_pVecPrototypes) {
    if (!KV_CHECK_NOT_NULL(lvObjectDesc)) return false;
    // Each prototype falls back to its own module's scope.
    if (!lvObjectDesc->PopulateObject(lvObject, nullptr, lvRefMap)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to populate object %d %s from prototype desc %s in %s",
             lvObject->GetObjectID(), lvObjectDef->GetNameCStr(), lvObjectDesc->ToSafeDebugCStr(), ToSafeDebugCStr());
      return false;
    }
  }
  if (!PopulateOwnValues(lvObject, lvVarNameSpace, lvRefMap)) return false;
  if (m_eOrigin != ORIGIN_DEFINITION && !PopulateScriptProperties(lvObject, lvVarNameSpace)) {
    LogCheck("Call %s failed in %s", "PopulateScriptProperties(lvObject, lvVarNameSpace)");
    return false;
  }
  return true;
}

bool CKVObjectDesc::PopulateOwnValues(CZTObject* lvObject, CKeltorValue* lvVarNameSpace, CKVObjectRefMap* lvRefMap) {
  CObjectManager* pOM = GetPool()->GetObjectManager();
  // A child populated below never touches this map, but the walk must not depend on it.
  std::vector<std::pair<KeltorValuePtr, KeltorValuePtr>> vecEntries(GetItems().begin(), GetItems().end());
  for (const auto& [lvKey, lvValue] : vecEntries) {
    CKVPropDef* lvPropDef = KeltorCast<CKVPropDef>(lvKey.get());
    if (!KV_CHECK_NOT_NULL(lvPropDef)) return false;
    PropData* pPropData = lvObject->GetProperty(lvPropDef->GetPropID());
    if (!pPropData) {
      pOM->GenerateError(m_lvSource.get(), "Object %d %s didn't have property %s", lvObject->GetObjectID(),
                         lvObject->GetObjDef()->GetNameCStr(), lvPropDef->ToSafeDebugCStr());
      return false;
    }
    if (!KV_CHECK_NOT_NULL(lvValue)) return false;
    auto Apply = [&](CKeltorValue* lvOne) {
      if (PopulateProperty(lvObject, lvVarNameSpace, pPropData, lvOne, lvRefMap)) return true;
      pOM->GenerateError(m_lvSource.get(), "Value %s was not valid for property [%s] in %d %s",
                         lvOne->ToSafeDebugCStr(), SlotText(pPropData).c_str(), lvObject->GetObjectID(),
                         lvObject->GetObjDef()->GetNameCStr());
      return false;
    };
    CKVIndexedList* lvList = KeltorCast<CKVIndexedList>(lvValue.get());
    if (!lvList) {
      if (!Apply(lvValue.get())) return false;
      continue;
    }
    if (!pPropData->IsVariable()) {
      // A single property keeps only the value given last.
      KeltorPtr<CKeltorValue> lvLast = lvList->GetIndexedValueImpl(lvList->GetSizeImpl() - 1);
      if (!KV_CHECK_NOT_NULL_AS(lvLast, "lvValue") || !Apply(lvLast.get())) return false;
      continue;
    }
    KeltorPtr<CKeltorValue> lvIter = lvList->GetIteratorImpl();
    if (!KV_CHECK_NOT_NULL(lvIter)) return false;
    for (KeltorPtr<CKeltorValue> lvOne = keltor::GetNext(lvIter.get());; lvOne = keltor::GetNext(lvIter.get())) {
      if (!KV_CHECK_NOT_NULL_AS(lvOne, "lvValue")) return false;
      if (lvOne->IsEndOfIter()) break;
      if (!Apply(lvOne.get())) return false;
    }
  }
  return true;
}

bool CKVObjectDesc::PopulateProperty(CZTObject* lvObject, CKeltorValue* lvVarNameSpace, PropData* pPropData,
                                     CKeltorValue* lvValue, CKVObjectRefMap* lvRefMap) {
  if (!KV_CHECK_HANDED_IN(lvObject) || !KV_CHECK_HANDED_IN(lvVarNameSpace) || !KV_CHECK_HANDED_IN(pPropData) ||
      !KV_CHECK_HANDED_IN(lvValue))
    return false;
  if (CKVObjectDesc* lvObjectDesc = KeltorCast<CKVObjectDesc>(lvValue)) {
    if (!PopulatePropertyFromObjectDesc(lvObject, lvVarNameSpace, pPropData, lvObjectDesc, lvRefMap)) {
      LogCheck("Call %s failed in %s",
               "PopulatePropertyFromObjectDesc(lvObject, lvVarNameSpace, pPropData, lvObjectDesc.get(), lvRefMap)");
      return false;
    }
    return true;
  }
  if (CKVQueryExpr* lvQueryExpr = KeltorCast<CKVQueryExpr>(lvValue)) {
    if (!pPropData->AddQueryExpr(m_eOrigin, lvQueryExpr, lvVarNameSpace)) {
      LogCheck("Call %s failed in %s", "pPropData->AddQueryExpr(m_eOrigin, lvQueryExpr.get(), lvVarNameSpace)");
      return false;
    }
    return true;
  }
  // The object a reference names may not exist yet: the slot keeps its place (a null appended to
  // a variable slot, index -1 for a single one) and the reference map fills it when the load
  // resolves its references.
  if (auto* lvObjectRef = KeltorCast<CKVObjectRef>(lvValue)) {
    if (!KV_CHECK_HANDED_IN(lvRefMap)) return false;
    int32_t nPropIndex = -1;
    if (pPropData->IsVariable()) {
      if (!pPropData->PopulateValue(m_eOrigin, GetPool()->GetNull())) {
        LogCheck("Call %s failed in %s", "pPropData->PopulateValue(m_eOrigin, pPool->GetNull())");
        return false;
      }
      nPropIndex = pPropData->GetIndexUpperBound() - 1;
    }
    if (!lvRefMap->NotifyPropertyWantsObject(lvObjectRef->GetID(), pPropData, nPropIndex)) {
      LogCheck("Call %s failed in %s", "lvRefMap->NotifyPropertyWantsObject(lvObjectRef->GetID(), pPropData, nPropIndex)");
      return false;
    }
    return true;
  }
  // Seam: a template reference (CKVTemplateRef) into a slot of the object type stores its
  // template here.
  if (!pPropData->PopulateValue(m_eOrigin, lvValue)) {
    LogCheck("Call %s failed in %s", "pPropData->PopulateValue(m_eOrigin, lvValue)");
    return false;
  }
  return true;
}

bool CKVObjectDesc::PopulatePropertyFromObjectDesc(CZTObject* lvObject, CKeltorValue* lvVarNameSpace,
                                                   PropData* pPropData, CKVObjectDesc* lvObjectDesc,
                                                   CKVObjectRefMap* lvRefMap) {
  if (!KV_CHECK_HANDED_IN(lvObject) || !KV_CHECK_HANDED_IN(lvVarNameSpace) || !KV_CHECK_HANDED_IN(pPropData) ||
      !KV_CHECK_HANDED_IN(lvObjectDesc))
    return false;
  CKeltorPool* pPool = GetPool();
  CObjectManager* pOM = pPool ? pPool->GetObjectManager() : nullptr;
  if (!KV_CHECK_NOT_NULL(pOM)) return false;
  if (!pPropData->StoresChildren()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Cannot build objects directly into properties that do not store children.  Adding object desc %s into "
           "property %s in object %s",
           lvObjectDesc->ToSafeDebugCStr(), SlotText(pPropData).c_str(), lvObject->ToSafeDebugCStr());
    return false;
  }
  CZTObject* lvExisting = nullptr;
  // Seam: a variable slot finds its existing child through its primary keyed-object index
  // (PropData::GetPrimaryKOTIndex, then CKVKOTIndex::Resolve of the child description), once
  // property storage keeps keyed object tables; until then a variable slot has none.
  if (!pPropData->IsVariable()) lvExisting = KeltorCast<CZTObject>(pPropData->GetValue());
  CKVObjectDef* lvExistingDef = lvExisting ? lvExisting->GetObjDef() : nullptr;
  if (lvExistingDef && lvExistingDef->IsDerivedFrom(lvObjectDesc->GetTypeID())) {
    switch (lvObjectDesc->GetOverrideBehavior()) {
      case 0:  // "default"
      case 2:  // "extend"
        // A child that could not be populated in place is as much a failure as one that could
        // not be made.
        if (!lvObjectDesc->PopulateObject(lvExisting, lvVarNameSpace, lvRefMap)) {
          LogCheck("Call %s failed in %s", "lvObjectDesc->PopulateObject(lvExistingObject, lvVarNameSpace, lvRefMap)");
          return false;
        }
        return true;
      case 1:  // "replace"
        break;
      default:
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Unknown override behavior %d for desc %s for property %s in %s.",
               lvObjectDesc->GetOverrideBehavior(), lvObjectDesc->ToSafeDebugCStr(), SlotText(pPropData).c_str(),
               lvObject->ToSafeDebugCStr());
        return false;
    }
  }
  KeltorPtr<CZTObject> lvNewObject = pOM->CreateObject(lvObjectDesc, lvVarNameSpace, nullptr, lvRefMap);
  if (!lvNewObject) {
    LogCheck("Creation of %s failed in %s", "lvNewObject");
    return false;
  }
  if (!pPropData->PopulateValue(m_eOrigin, lvNewObject.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add %s as initial value of %s in %s",
           lvNewObject->ToSafeDebugCStr(), SlotText(pPropData).c_str(), ToSafeDebugCStr());
    return false;
  }
  return true;
}

bool CKVObjectDesc::PopulateScriptProperties(CZTObject* lvObject, CKeltorValue* lvVarNameSpace) {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool) || !KV_CHECK_HANDED_IN(lvObject) || !KV_CHECK_HANDED_IN(lvVarNameSpace) ||
      !KV_CHECK_NOT_NULL(m_pVecScripts))
    return false;
  CNameSpace* pFromNameSpace = lvObject->GetFromModuleID().GetNameSpace();
  if (!KV_CHECK_NOT_NULL(pFromNameSpace)) return false;
  for (const KeltorPtr<CKeltorValue>& lvScript : *m_pVecScripts) {
    if (!KV_CHECK_NOT_NULL(lvScript)) return false;
    // Seam: the save potential of the object's module decides here whether the script is recorded
    // for saving (pPool->AddObjectScript) or refused ("DEFER_TO_MODULE_DESC"), once name spaces
    // read it from their module description; until then it is "DONT_CARE": not recorded.
    KeltorPtr<CKeltorValue> itScriptProps = keltor::IterScriptProperties(lvScript.get());
    if (!KV_CHECK_AS(itScriptProps, "itScriptProps.IsValid()")) return false;
    KeltorPtr<CKeltorValue> lvNameValuePair = keltor::GetNext(itScriptProps.get());
    if (!KV_CHECK_NOT_NULL(lvNameValuePair)) return false;
    if (lvNameValuePair->IsEndOfIter()) continue;
    // Seam: each (name, value) pair becomes an instance property of the object
    // (lvObject->AddInstancePropValue), once objects keep instance properties; until then a script
    // with properties cannot be applied.
    LogCheck("Call %s failed in %s",
             "lvObject->AddInstancePropValue(lvPropName.get(), lvPropValue.get(), lvVarNameSpace)");
    return false;
  }
  return true;
}
