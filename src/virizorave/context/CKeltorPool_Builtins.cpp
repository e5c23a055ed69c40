// The named forms of the pool's builtins and universals: each wraps a native function in a
// callable under the interned name and enters it in its table.
#include "virizorave/callables/CKVBuiltinProperty.h"
#include "virizorave/callables/CKVMethodFromFunctionCall.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/context/CKeltorPool.h"

namespace {

enum class ETable { Builtins, Universals };

// Intern the name, make the value, enter it in its table. The check reports name the made value
// and the table call, and carry the public operation's name (the caller's) in the pool's file.
template <typename F>
bool AddNamed(CKeltorPool* pPool, ETable eTable, const char* szName, const char* szMade, const char* szCall,
              F makeValue, const zt::LogSite& site = zt::LogSite()) {
  KeltorPtr<CKVString> lvPropName = pPool->GetPropName(szName);
  if (!lvPropName) {
    zt_LogIsNull("lvPropName", site.InFile("CKeltorPool"));
    return false;
  }
  KeltorPtr<CKeltorValue> lvValue = makeValue(lvPropName.get());
  if (!lvValue) {
    zt_LogCreationFailed(szMade, site.InFile("CKeltorPool"));
    return false;
  }
  const bool bAdded = eTable == ETable::Builtins ? pPool->AddBuiltin(lvPropName.get(), lvValue.get())
                                                 : pPool->AddUniversal(lvPropName.get(), lvValue.get());
  if (!bAdded) {
    zt_LogCallFailed(szCall, site.InFile("CKeltorPool"));
    return false;
  }
  return true;
}

}  // namespace

bool CKeltorPool::AddBuiltinQuery(const char* szName, PFKeltorCall pfCall) {
  if (!ZT_CHECK_HANDED_IN(szName)) return false;
  if (!ZT_CHECK_HANDED_IN(pfCall)) return false;
  return AddNamed(this, ETable::Builtins, szName, "lvQuery", "AddBuiltin(lvPropName, lvQuery)",
                  [&](CKVString* lvPropName) -> KeltorPtr<CKeltorValue> {
                    return CKVQueryFromFunctionCall::Create(this, lvPropName, pfCall);
                  });
}

bool CKeltorPool::AddBuiltinQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery) {
  if (!ZT_CHECK_HANDED_IN(szName)) return false;
  if (!ZT_CHECK_HANDED_IN(pfCreateQuery)) return false;
  return AddNamed(this, ETable::Builtins, szName, "lvQuery", "AddBuiltin(lvPropName, lvQuery)",
                  [&](CKVString* lvPropName) { return pfCreateQuery(this, lvPropName); });
}

bool CKeltorPool::AddBuiltinMethod(const char* szName, PFKeltorCall pfCall) {
  if (!ZT_CHECK_HANDED_IN(szName)) return false;
  if (!ZT_CHECK_HANDED_IN(pfCall)) return false;
  return AddNamed(this, ETable::Builtins, szName, "lvMethod", "AddBuiltin(lvPropName, lvMethod)",
                  [&](CKVString* lvPropName) -> KeltorPtr<CKeltorValue> {
                    return CKVMethodFromFunctionCall::Create(this, lvPropName, pfCall, true, true);
                  });
}

bool CKeltorPool::AddUniversalQuery(const char* szName, PFKeltorCall pfCall) {
  if (!ZT_CHECK_HANDED_IN(szName)) return false;
  if (!ZT_CHECK_HANDED_IN(pfCall)) return false;
  return AddNamed(this, ETable::Universals, szName, "lvQuery", "AddUniversal(lvPropName, lvQuery)",
                  [&](CKVString* lvPropName) -> KeltorPtr<CKeltorValue> {
                    return CKVQueryFromFunctionCall::Create(this, lvPropName, pfCall);
                  });
}

bool CKeltorPool::AddUniversalQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery) {
  if (!ZT_CHECK_HANDED_IN(szName)) return false;
  if (!ZT_CHECK_HANDED_IN(pfCreateQuery)) return false;
  return AddNamed(this, ETable::Universals, szName, "lvQuery", "AddUniversal(lvPropName, lvQuery)",
                  [&](CKVString* lvPropName) { return pfCreateQuery(this, lvPropName); });
}

bool CKeltorPool::AddUniversalMethod(const char* szName, PFKeltorCall pfCall) {
  if (!ZT_CHECK_HANDED_IN(szName)) return false;
  if (!ZT_CHECK_HANDED_IN(pfCall)) return false;
  return AddNamed(this, ETable::Universals, szName, "lvMethod", "AddUniversal(lvPropName, lvMethod)",
                  [&](CKVString* lvPropName) -> KeltorPtr<CKeltorValue> {
                    return CKVMethodFromFunctionCall::Create(this, lvPropName, pfCall, true, true);
                  });
}

bool CKeltorPool::AddUniversalProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue) {
  if (!ZT_CHECK_HANDED_IN(szName)) return false;
  if (!ZT_CHECK_HANDED_IN(pfGetPropValue)) return false;
  return AddNamed(this, ETable::Universals, szName, "lvBuiltinProperty", "AddUniversal(lvPropName, lvBuiltinProperty)",
                  [&](CKVString* lvPropName) -> KeltorPtr<CKeltorValue> {
                    return CKVBuiltinProperty::Create(this, lvPropName, pfGetPropValue);
                  });
}

CKVTypeWrapper* CKeltorPool::GetUnknownTypeWrapper() const {
  return static_cast<CKVTypeWrapper*>(m_lvUnknownTypeWrapper.get());
}
