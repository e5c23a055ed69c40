// The built-ins of a type object: the table from interned name to property, method or query that
// every value of the type (and of its sub types) answers to, the property names by ID and the type
// value's own read-only property list.
#include "virizorave/callables/CKVBuiltinProperty.h"
#include "virizorave/callables/CKVMethodFromFunctionCall.h"
#include "virizorave/callables/CKVMethodFromMemberFunction.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/callables/CKVQueryFromMemberFunction.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeProperty.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/callables/CKeltorMemberFunction.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorMethodInterface.h"

bool CKVType::AddBuiltinProperty(CKVString* lvPropName, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  auto [it, bInserted] = m_mapBuiltinProps.try_emplace(KeltorPtr<CKVString>(lvPropName), lvValue);
  if (!bInserted) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had a value named '%s' in the property map for %s",
           lvPropName->GetChars(), ToSafeDebugCStr());
    return false;
  }
  return true;
}

// The shared shape of the named forms: check, intern the name, make the entry, add it.
#define KV_ADD_BUILTIN_FORM(argName, makeExpr, madeText, callText)                       \
  if (!KV_CHECK_HANDED_IN(szName)) return false;                                         \
  if (!(argName)) {                                                                      \
    LogCheck("Handed in NULL %s to %s", #argName);                                      \
    return false;                                                                        \
  }                                                                                      \
  KeltorPtr<CKVString> lvPropName = GetString(szName);                                   \
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;                                      \
  KeltorPtr<CKeltorValue> lvMade = (makeExpr);                                           \
  if (!lvMade) {                                                                         \
    LogCheck("Creation of %s failed in %s", madeText);                                  \
    return false;                                                                        \
  }                                                                                      \
  if (!AddBuiltinProperty(lvPropName.get(), lvMade.get())) {                             \
    LogCheck("Call %s failed in %s", callText);                                         \
    return false;                                                                        \
  }                                                                                      \
  return true;

bool CKVType::AddBuiltinProperty(const char* szName, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(szName)) return false;
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  KeltorPtr<CKVString> lvPropName = GetString(szName);
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  if (!AddBuiltinProperty(lvPropName.get(), lvValue)) {
    LogCheck("Call %s failed in %s", "AddBuiltinProperty(lvPropName, lvValue)");
    return false;
  }
  return true;
}

bool CKVType::AddBuiltinProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue) {
  KV_ADD_BUILTIN_FORM(pfGetPropValue, CKVBuiltinProperty::Create(GetPool(), lvPropName.get(), pfGetPropValue),
                      "lvBuiltinProperty", "AddBuiltinProperty(lvPropName, lvBuiltinProperty)")
}

bool CKVType::AddBuiltinMethod(const char* szName, PFKeltorCall pfCall, bool bCanCallToOptimizeQuery,
                               bool bIsCallableOnReplicant) {
  KV_ADD_BUILTIN_FORM(pfCall,
                      CKVMethodFromFunctionCall::Create(GetPool(), lvPropName.get(), pfCall, bCanCallToOptimizeQuery,
                                                        bIsCallableOnReplicant),
                      "lvMethodFromFunctionCall", "AddBuiltinProperty(lvPropName, lvMethodFromFunctionCall)")
}

bool CKVType::AddBuiltinMethod(const char* szName, std::shared_ptr<CKeltorMemberFunction> spMemberFunction) {
  KV_ADD_BUILTIN_FORM(spMemberFunction,
                      CKVMethodFromMemberFunction::Create(GetPool(), lvPropName.get(), std::move(spMemberFunction)),
                      "lvMethod", "AddBuiltinProperty(lvPropName, lvMethod)")
}

bool CKVType::AddBuiltinQuery(const char* szName, PFKeltorCall pfCall) {
  KV_ADD_BUILTIN_FORM(pfCall, CKVQueryFromFunctionCall::Create(GetPool(), lvPropName.get(), pfCall),
                      "lvQueryFromFunctionCall", "AddBuiltinProperty(lvPropName, lvQueryFromFunctionCall)")
}

bool CKVType::AddBuiltinQuery(const char* szName, std::shared_ptr<CKeltorMemberFunction> spMemberFunction) {
  KV_ADD_BUILTIN_FORM(spMemberFunction,
                      CKVQueryFromMemberFunction::Create(GetPool(), lvPropName.get(), std::move(spMemberFunction)),
                      "lvQuery", "AddBuiltinProperty(lvPropName, lvQuery)")
}

bool CKVType::AddBuiltinQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery) {
  KV_ADD_BUILTIN_FORM(pfCreateQuery, pfCreateQuery(GetPool(), lvPropName.get()), "lvQueryFromCode",
                      "AddBuiltinProperty(lvPropName, lvQueryFromCode)")
}

bool CKVType::AddBuiltinTypeProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue) {
  KV_ADD_BUILTIN_FORM(pfGetPropValue, CKVTypeProperty::Create(GetPool(), lvPropName.get(), pfGetPropValue),
                      "lvTypeProperty", "AddBuiltinProperty(lvPropName, lvTypeProperty)")
}
#undef KV_ADD_BUILTIN_FORM

KeltorPtr<CKeltorValue> CKVType::GetBuiltinPropValue(CKVString* lvPropName) {
  if (!KV_CHECK_NOT_NULL(lvPropName)) return nullptr;
  const KeltorPtr<CKVString> lvKey(lvPropName);
  for (CKVType* lvType = this; lvType; lvType = lvType->m_lvSuperType.get()) {
    auto it = lvType->m_mapBuiltinProps.find(lvKey);
    if (it == lvType->m_mapBuiltinProps.end()) continue;
    CKeltorValue* lvValue = it->second.get();
    if (!lvValue) {
      lvType->LogCheck("%s is NULL in %s", "lvValue");
      return nullptr;
    }
    if (KeltorCast<CKVTypeProperty>(lvValue)) return keltor::Call(lvValue, lvType, nullptr, CKeltorArray());
    return KeltorPtr<CKeltorValue>(lvValue);
  }
  return nullptr;
}

void CKVType::OutputDebugInfoForBuiltinProps() {
  if (m_mapBuiltinProps.empty()) return;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "  Builtin Properties (from %s):", ToSafeDebugCStr());
  for (const auto& [lvPropName, lvPropValue] : m_mapBuiltinProps) {
    if (!KV_CHECK_NOT_NULL(lvPropName)) continue;
    if (!KV_CHECK_NOT_NULL(lvPropValue)) continue;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "      %-15s => %s", lvPropName->GetChars(),
           SafeToDebugString(lvPropValue.get()).c_str());
  }
}

bool CKVType::SetPropNameByID(int32_t nPropNameID, const char* szPropName) {
  if (!KV_CHECK(nPropNameID >= 0)) return false;
  if (!KV_CHECK_AS(nPropNameID < m_nNumPropNameIDs, "nPropNameID < m_arrPropNames.GetSize()")) return false;
  if (!KV_CHECK_HANDED_IN(szPropName)) return false;
  KeltorPtr<CKVString> lvPropName = GetString(szPropName);
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  m_arrPropNames.resize(static_cast<std::size_t>(m_nNumPropNameIDs));
  m_arrPropNames[static_cast<std::size_t>(nPropNameID)] = lvPropName;
  return true;
}

CKVString* CKVType::GetPropNameByID(int32_t nPropNameID) {
  if (!KV_CHECK(nPropNameID >= 0)) return nullptr;
  if (!KV_CHECK_AS(nPropNameID < m_nNumPropNameIDs, "nPropNameID < m_arrPropNames.GetSize()")) return nullptr;
  const auto nIndex = static_cast<std::size_t>(nPropNameID);
  CKVString* lvPropName = nIndex < m_arrPropNames.size() ? m_arrPropNames[nIndex].get() : nullptr;
  if (!KV_CHECK_NOT_NULL(lvPropName)) return nullptr;
  return lvPropName;
}

bool CKVType::IsPropNameWithID(CKVString* lvPropName, int32_t nPropNameID) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  if (!KV_CHECK(nPropNameID >= 0)) return false;
  if (!KV_CHECK_AS(nPropNameID < m_nNumPropNameIDs, "nPropNameID < m_arrPropNames.GetSize()")) return false;
  const auto nIndex = static_cast<std::size_t>(nPropNameID);
  return nIndex < m_arrPropNames.size() && m_arrPropNames[nIndex].get() == lvPropName;
}

bool CKVType::HasPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  auto it = m_mapBuiltinProps.find(KeltorPtr<CKVString>(lvPropName));
  if (it != m_mapBuiltinProps.end()) {
    CKeltorValue* lvPropValue = it->second.get();
    if (!KV_CHECK_NOT_NULL(lvPropValue)) return false;
    if (KeltorCast<CKVTypeProperty>(lvPropValue)) return true;
  }
  return m_lvSuperType ? m_lvSuperType->HasPropValueImpl(lvPropName) : false;
}

KeltorValuePtr CKVType::GetPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_NOT_NULL(lvPropName)) return nullptr;
  auto it = m_mapBuiltinProps.find(KeltorPtr<CKVString>(lvPropName));
  if (it != m_mapBuiltinProps.end()) {
    CKeltorValue* lvPropValue = it->second.get();
    if (!KV_CHECK_NOT_NULL(lvPropValue)) return nullptr;
    if (KeltorCast<CKVTypeProperty>(lvPropValue)) return keltor::Call(lvPropValue, this, nullptr, CKeltorArray());
  }
  return m_lvSuperType ? m_lvSuperType->GetBuiltinPropValue(lvPropName) : nullptr;
}

bool CKVType::SetPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't modify properties of %s.", ToSafeDebugCStr());
  return false;
}

bool CKVType::AddPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't modify properties of %s.", ToSafeDebugCStr());
  return false;
}

bool CKVType::RemovePropValueImpl(CKVString*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't modify properties of %s.", ToSafeDebugCStr());
  return false;
}

KeltorValuePtr CKVType::IterPropNamesImpl() { return KeltorValuePtr(GetNotImplementedValue()); }
KeltorValuePtr CKVType::IterPropValuesImpl() { return KeltorValuePtr(GetNotImplementedValue()); }
KeltorValuePtr CKVType::IterPropItemsImpl() { return KeltorValuePtr(GetNotImplementedValue()); }
