// The pool's type registry: queueing, registering and unregistering types, the script-type table
// and the type holder cells through which values reach their type.
#include <algorithm>
#include <unordered_set>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/core/CKeltorScriptInterface.h"

bool CKeltorPool::InitBuiltinType(const CKeltorTypeData* pTypeData) {
  if (!ZT_CHECK_NOT_NULL(pTypeData)) return false;
  m_listBuiltinTypes.push_back(pTypeData);
  return true;
}

CKVType** CKeltorPool::MakeTypeHolder(const CKeltorTypeData* pTypeData) {
  const std::size_t nIndex = static_cast<std::size_t>(pTypeData->GetIndex());
  if (nIndex >= m_vecTypeHolders.size()) m_vecTypeHolders.resize(nIndex + 1, nullptr);
  if (!m_vecTypeHolders[nIndex]) m_vecTypeHolders[nIndex] = new CKVType*(nullptr);
  return m_vecTypeHolders[nIndex];
}

bool CKeltorPool::IsTypeRegistered(const CKeltorTypeData* pTypeData) const {
  auto it = m_mapDataToType.find(pTypeData);
  return it != m_mapDataToType.end() && it->second;
}

CKVType* CKeltorPool::GetRegisteredType(const CKeltorTypeData* pTypeData) const {
  auto it = m_mapDataToType.find(pTypeData);
  return it == m_mapDataToType.end() ? nullptr : it->second.get();
}

CKVType* CKeltorPool::GetType(CKVString* lvStrTypeName) const {
  if (!ZT_CHECK_HANDED_IN(lvStrTypeName)) return nullptr;
  auto it = m_mapNameToType.find(KeltorPtr<CKVString>(lvStrTypeName));
  return it == m_mapNameToType.end() ? nullptr : it->second.get();
}

KeltorPtr<CKVType> CKeltorPool::GetBuiltinType(int32_t nBuiltinTypeID) {
  if (!ZT_CHECK_AS(m_objBuiltinTypes.IsValidIndex(nBuiltinTypeID), "m_objBuiltinTypes.IsValid(nBuiltinTypeID)"))
    return nullptr;
  return m_objBuiltinTypes.GetAt(nBuiltinTypeID);
}

bool CKeltorPool::RegisterType(const CKeltorTypeData* pTypeData, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pTypeData)) return false;
  if (m_mapDataToType.count(pTypeData)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Keltor type " KV_PTR_FMT " %s was already registered.",
           KV_PTR_ARG(pTypeData), pTypeData->GetName());
    return false;
  }
  KeltorPtr<CKVString> lvStrTypeName = GetString(pTypeData->GetName());
  if (!ZT_CHECK_NOT_NULL(lvStrTypeName)) return false;
  if (m_mapNameToType.count(lvStrTypeName)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "A Keltor type named %s was already registered.", pTypeData->GetName());
    return false;
  }
  KeltorPtr<CKVType> lvType = pTypeData->CreateType(this);
  if (!lvType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to initialize type " KV_PTR_FMT " %s.", KV_PTR_ARG(pTypeData),
           pTypeData->GetName());
    return false;
  }
  if (const CKeltorTypeData* pParent = pTypeData->GetParent()) {
    CKVType* lvSuperType = GetRegisteredType(pParent);
    if (!lvSuperType) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Type " KV_PTR_FMT " %s had unknown super type " KV_PTR_FMT " %s.",
             KV_PTR_ARG(pTypeData), pTypeData->GetName(), KV_PTR_ARG(pParent), pParent->GetName());
      return false;
    }
    lvType->SetSuperType(lvSuperType);
  }
  if (pNameSpace) {
    // Types of modules are filed by their name space, which comes with the object manager.
    zt_LogCallFailed("pNameSpace->AddKeltorType(lvType.get())");
    return false;
  }
  const int32_t nTypeID = m_objBuiltinTypes.Add(lvType);
  if (!ZT_CHECK(nTypeID >= 0)) return false;
  if (!lvType->SetModuleAndNameSpaceTypeID(CModuleID(), nTypeID)) {
    zt_LogCallFailed("lvType->SetModuleAndNameSpaceTypeID(CModuleID(), nTypeID)");
    return false;
  }
  if (!AddBuiltin(lvStrTypeName.get(), lvType.get())) {
    zt_LogCallFailed("AddBuiltin(lvStrTypeName, lvType)");
    return false;
  }
  m_mapDataToType[pTypeData] = lvType;
  m_mapNameToType[lvStrTypeName] = lvType;
  CKVType** pTypeHolder = GetTypeHolder(pTypeData);
  if (!ZT_CHECK_NOT_NULL(pTypeHolder)) return false;
  *pTypeHolder = lvType.get();

  if (lvType->Implements<CKeltorScriptInterface>()) {
    KeltorPtr<CKVString> lvScriptTypeName = lvType->GetScriptType();
    if (!ZT_CHECK_NOT_NULL(lvScriptTypeName)) return false;
    if (!RegisterScriptType(lvScriptTypeName.get(), lvType.get())) {
      zt_LogCallFailed("RegisterScriptType(lvScriptTypeName.get(), lvType)");
      return false;
    }
  }
  return true;
}

bool CKeltorPool::UnregisterType(const CKeltorTypeData* pTypeData, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pTypeData)) return false;
  auto it = m_mapDataToType.find(pTypeData);
  if (it == m_mapDataToType.end()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Type " KV_PTR_FMT " %s wasn't registered.", KV_PTR_ARG(pTypeData),
           pTypeData->GetName());
    return false;
  }
  KeltorPtr<CKVType> lvType = it->second;
  if (pNameSpace) {
    zt_LogCallFailed("pNameSpace->RemoveKeltorType(lvType.get())");
  } else if (lvType) {
    const int32_t nNameSpaceTypeID = lvType->GetNameSpaceTypeID();
    if (ZT_CHECK_AS(m_objBuiltinTypes.IsValidIndex(nNameSpaceTypeID), "m_objBuiltinTypes.IsValid(nNameSpaceTypeID)") &&
        ZT_CHECK_AS(m_objBuiltinTypes.GetAt(nNameSpaceTypeID) == lvType,
                    "m_objBuiltinTypes.GetElement(nNameSpaceTypeID) == lvType"))
      m_objBuiltinTypes.Remove(nNameSpaceTypeID);
  }
  // Held before the type lets go of its name.
  KeltorPtr<CKVString> lvStrTypeName = lvType ? KeltorPtr<CKVString>(lvType->GetName()) : nullptr;
  if (lvType) {
    const bool bHasScript = lvType->Implements<CKeltorScriptInterface>();
    KeltorPtr<CKVString> lvScriptTypeName = bHasScript ? lvType->GetScriptType() : nullptr;
    lvType->DetachFromTypeData();
    if (bHasScript && ZT_CHECK_NOT_NULL(lvScriptTypeName) &&
        !UnregisterScriptType(lvScriptTypeName.get(), lvType.get()))
      zt_LogCallFailed("UnregisterScriptType(lvScriptTypeName, lvType)");
  }
  CKVType** pTypeHolder = GetTypeHolder(pTypeData);
  if (!ZT_CHECK_NOT_NULL(pTypeHolder)) return false;
  *pTypeHolder = nullptr;
  m_mapDataToType.erase(pTypeData);
  if (lvStrTypeName) m_mapNameToType.erase(lvStrTypeName);
  return true;
}

bool CKeltorPool::RegisterTypes(const CKeltorTypeData* const* ppBegin, const CKeltorTypeData* const* ppEnd) {
  std::unordered_set<const CKeltorTypeData*> setPending(ppBegin, ppEnd);
  CNameSpace* pNameSpace = nullptr;
  while (!setPending.empty()) {
    std::vector<const CKeltorTypeData*> vecRegistered;
    for (const CKeltorTypeData* const* pp = ppBegin; pp != ppEnd; ++pp) {
      const CKeltorTypeData* pTypeData = *pp;
      if (!ZT_CHECK_NOT_NULL(pTypeData)) return false;
      if (!setPending.count(pTypeData)) continue;
      if (std::find(vecRegistered.begin(), vecRegistered.end(), pTypeData) != vecRegistered.end()) continue;
      const CKeltorTypeData* pParent = pTypeData->GetParent();
      if (pParent && !IsTypeRegistered(pParent)) continue;
      if (!RegisterType(pTypeData, pNameSpace)) {
        zt_LogCallFailed("RegisterType(pTypeData, pNameSpace)");
        return false;
      }
      vecRegistered.push_back(pTypeData);
    }
    for (const CKeltorTypeData* pTypeData : vecRegistered) setPending.erase(pTypeData);
    if (setPending.empty()) return true;
    if (vecRegistered.empty()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to register all keltor types.  Remaining types:");
      for (const CKeltorTypeData* pTypeData : setPending)
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "    " KV_PTR_FMT " %s", KV_PTR_ARG(pTypeData), pTypeData->GetName());
      return false;
    }
  }
  return true;
}

bool CKeltorPool::UnregisterTypes(const CKeltorTypeData* const* ppBegin, const CKeltorTypeData* const* ppEnd) {
  for (const CKeltorTypeData* const* pp = ppBegin; pp != ppEnd; ++pp) UnregisterType(*pp, nullptr);
  return true;
}

bool CKeltorPool::RegisterScriptType(CKVString* lvTypeName, CKVType* lvScriptType) {
  if (!ZT_CHECK_HANDED_IN(lvTypeName)) return false;
  if (!ZT_CHECK_HANDED_IN(lvScriptType)) return false;
  KeltorPtr<CKVString> lvKey(lvTypeName);
  if (m_mapScriptTypes.count(lvKey)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had a script type '%s' registered when trying to register %s",
           lvTypeName->GetChars(), lvScriptType->ToSafeDebugCStr());
    return false;
  }
  m_mapScriptTypes.emplace(lvKey, KeltorPtr<CKVType>(lvScriptType));
  return true;
}

bool CKeltorPool::UnregisterScriptType(CKVString* lvTypeName, CKVType* lvScriptType) {
  if (!ZT_CHECK_HANDED_IN(lvTypeName)) return false;
  if (!ZT_CHECK_HANDED_IN(lvScriptType)) return false;
  auto it = m_mapScriptTypes.find(KeltorPtr<CKVString>(lvTypeName));
  if (it == m_mapScriptTypes.end()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Didn't have script type '%s' registered when trying to unregister %s",
           lvTypeName->GetChars(), lvScriptType->ToSafeDebugCStr());
    return false;
  }
  if (it->second.get() != lvScriptType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had %s registered for '%s' instead of type %s that was unregistering",
           it->second->ToSafeDebugCStr(), lvTypeName->GetChars(), lvScriptType->ToSafeDebugCStr());
    return false;
  }
  m_mapScriptTypes.erase(it);
  return true;
}
