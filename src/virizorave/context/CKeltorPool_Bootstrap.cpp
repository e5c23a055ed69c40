// The steps of pool start-up that build values: the universals, the pool's shared values and
// cached names, and the builtins; and the release of the shared values at clean-up. The types
// they need are registered from the table in CKeltorPool_BuiltinTypes.cpp.
#include "virizorave/callables/Builtins.h"
#include "virizorave/callables/CKVBuiltinsNameSpace.h"
#include "virizorave/callables/Universals.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVEndOfIter.h"
#include "virizorave/core/CKVNotImplemented.h"
#include "virizorave/core/CKVNull.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/io/CKVReplicatorMessageTarget.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"

// The failures are InitPool's, or its value step's, in the pool's own file, as they have always been.
namespace {
constexpr zt::LogSiteName kInitPoolSite{"CKeltorPool::InitPool", "CKeltorPool"};
constexpr zt::LogSiteName kCreateCachedValuesSite{"CKeltorPool::CreateCachedValues", "CKeltorPool"};
}  // namespace

bool CKeltorPool::AddStartupUniversals() {
  if (!keltor::universals::RegisterUniversals(this)) {
    zt_LogCallFailed("keltor::universals::RegisterUniversals(this)", kInitPoolSite);
    return false;
  }
  return true;
}

bool CKeltorPool::CreateCachedValues() {
  // A missing shared value would only surface later as a crash far from its cause, so a creation
  // that fails ends the initialisation here.
#define KELTOR_CACHE(member, expr)                             \
  if (!((member) = (expr))) {                                  \
    zt_LogCreationFailed(#member, kCreateCachedValuesSite);    \
    return false;                                              \
  }
  KELTOR_CACHE(m_lvBuiltins, CreateValue<CKVBuiltinsNameSpace>())
  KELTOR_CACHE(m_lvNull, CreateValue<CKVNull>())
  KELTOR_CACHE(m_lvNotImplemented, CreateValue<CKVNotImplemented>())
  KELTOR_CACHE(m_lvEndOfIter, CreateValue<CKVEndOfIter>())
  KELTOR_CACHE(m_lvTrue, CKVBool::Create(this, true))
  KELTOR_CACHE(m_lvFalse, CKVBool::Create(this, false))
  KELTOR_CACHE(m_lvEmptyTuple, CKVTuple::Create(this, 0))
  KELTOR_CACHE(m_lvEmptyString, CKVString::CreateInternal("", 0, this))
  KELTOR_CACHE(m_lvPlatformString, GetString("win32"))
  KELTOR_CACHE(m_lvUnknownTypeWrapper, CKVTypeWrapper::CreateForUnknown(this))
  KELTOR_CACHE(m_lvReplicatorMessageTarget, CKVReplicatorMessageTarget::Create(this))
  KELTOR_CACHE(m_lvStrNull, GetString("null"))
  KELTOR_CACHE(m_lvStrNotImplemented, GetString("notImplemented"))
  KELTOR_CACHE(m_lvStrEndOfIter, GetString("endOfIter"))
  KELTOR_CACHE(m_lvStrTrue, GetString("true"))
  KELTOR_CACHE(m_lvStrFalse, GetString("false"))
  KELTOR_CACHE(m_lvPropNameSelf, GetPropName("self"))
  KELTOR_CACHE(m_lvPropNameDef, GetPropName("def"))
  KELTOR_CACHE(m_lvPropNameParent, GetPropName("parent"))
  KELTOR_CACHE(m_lvPropNameTiedTo, GetPropName("tiedTo"))
  KELTOR_CACHE(m_lvPropNameLocale, GetPropName("locale"))
  KELTOR_CACHE(m_lvPropNameIsZombie, GetPropName("isZombie"))
#undef KELTOR_CACHE
  return true;
}

bool CKeltorPool::AddStartupBuiltins() {
  if (!keltor::builtins::RegisterBuiltins(this)) {
    zt_LogCallFailed("keltor::builtins::RegisterBuiltins(this)", kInitPoolSite);
    return false;
  }
  if (!AddBuiltin(GetPropName("notImplemented"), m_lvNotImplemented)) {
    zt_LogCallFailed("AddBuiltin(GetPropName(\"notImplemented\"), m_lvNotImplemented)", kInitPoolSite);
    return false;
  }
  if (!AddBuiltin(GetPropName("strPlatform"), m_lvPlatformString)) {
    zt_LogCallFailed("AddBuiltin(GetPropName(\"strPlatform\"), m_lvPlatformString)", kInitPoolSite);
    return false;
  }
  return true;
}

void CKeltorPool::ReleaseCachedValues() {
  m_lvNull = nullptr;
  m_lvNotImplemented = nullptr;
  m_lvEndOfIter = nullptr;
  m_lvTrue = nullptr;
  m_lvFalse = nullptr;
  m_lvEmptyTuple = nullptr;
  m_lvEmptyString = nullptr;
  m_lvPlatformString = nullptr;
  m_lvUnknownTypeWrapper = nullptr;
  m_lvReplicatorMessageTarget = nullptr;
  m_lvStrNull = nullptr;
  m_lvStrNotImplemented = nullptr;
  m_lvStrEndOfIter = nullptr;
  m_lvStrTrue = nullptr;
  m_lvStrFalse = nullptr;
  m_lvPropNameSelf = nullptr;
  m_lvPropNameDef = nullptr;
  m_lvPropNameParent = nullptr;
  m_lvPropNameTiedTo = nullptr;
  m_lvPropNameLocale = nullptr;
  m_lvPropNameIsZombie = nullptr;
  m_lvBuiltins = nullptr;
}
