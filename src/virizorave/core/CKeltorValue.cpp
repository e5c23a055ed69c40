#include "virizorave/core/CKeltorValue.h"

#include <cstdarg>

#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"
#include "virizorave/values/CKVInt.h"
#include "ztcommon/ZTLogSources.h"

CZTString CKeltorValue::ToDebugString() const {
  const CKeltorTypeData* pTypeData = GetTypeData();
  return StringPrintf("[%s @ " KV_PTR_FMT "]", pTypeData ? pTypeData->GetName() : "", KV_PTR_ARG(this));
}

KeltorPtr<CKeltorValue> CKeltorValue::GetInstancePropValue(const KeltorPtr<CKVString>& lvPropName) {
  return GetInstancePropValue(lvPropName.get());
}

void CKeltorValue::LogInvalidRefCount(int32_t nCount) const {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Somehow had a keltor value with an invalid ref count %d", nCount);
}

void CKeltorValue::DoDestroyValue() {
  // From here on, references taken and dropped by the clean-up do not count: the value cannot be
  // destroyed twice nor brought back.
  DataSetBeingDestroyed();
  // The links end before the class's own clean-up, not after it: links hold no references, so a
  // message that reached a value in the middle of its clean-up would meet members already released,
  // and a target told of a change by a dying sender could keep that sender past its end.
  if (CDispatcher* pDispatcher = GetDispatcher()) {
    if (!pDispatcher->StopSendingAllMessages())
      LogCheck("Call %s failed in %s", "pDispatcher->StopSendingAllMessages()");
  }
  if (Implements<CKeltorMessageTargetInterface>() && !StopReceivingAllMessages())
    LogCheck("Call %s failed in %s", "StopReceivingAllMessages()");
  DestroyValue();
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) {
    // The block is lost rather than freed into the wrong pool, but what the value holds (its
    // references to other values among it) is still given back.
    this->~CKeltorValue();
    return;
  }
  if (!pPool->DestroyValue(this)) zt_LogCallFailed("pPool->DestroyValue(this)");
}

CDispatchTargetLinkedList* CKeltorValue::GetMsgDispatchList() {
  auto* pTarget = GetInterface<CKeltorMessageTargetInterface>();
  if (!pTarget) {
    LogInterfaceNotImplemented(CKeltorMessageTargetInterface::GetStaticRegData().m_szName);
    return nullptr;
  }
  return pTarget->GetMsgDispatchList(this);
}

CDispatchTargetLink* CKeltorValue::StartReceivingMessagesFrom(CDispatcher* pDispatcher) {
  if (!KV_CHECK_HANDED_IN(pDispatcher)) return nullptr;
  CDispatchTargetLink* pLink = CDispatchTargetLink::Create(pDispatcher, this);
  if (!pLink) LogCheck("Creation of %s failed in %s", "pLink");
  return pLink;
}

bool CKeltorValue::StopReceivingMessagesFrom(CDispatcher* pDispatcher) {
  if (!KV_CHECK_HANDED_IN(pDispatcher)) return false;
  CDispatchTargetLinkedList* pList = GetMsgDispatchList();
  CDispatchTargetLink* pLink = pList ? pList->GetHeadLink() : nullptr;
  // A link already ending (its delivery is still running) is passed over, so that a second link
  // to the same dispatcher is the one ended next.
  while (pLink && (pLink->GetDispatcher() != pDispatcher || pLink->IsDestroyPending()))
    pLink = pLink->GetNextInDispatchList();
  if (!pLink) return true;
  if (!StopReceivingMessagesFrom(pLink)) {
    LogCheck("Call %s failed in %s", "StopReceivingMessagesFrom(pLink)");
    return false;
  }
  return true;
}

bool CKeltorValue::StopReceivingMessagesFrom(CDispatchTargetLink* pLink) {
  if (!KV_CHECK_HANDED_IN(pLink)) return false;
  if (!KV_CHECK(pLink->GetTarget() == this)) return false;
  if (!pLink->Destroy()) {
    LogCheck("Call %s failed in %s", "pLink->Destroy()");
    return false;
  }
  return true;
}

bool CKeltorValue::StopReceivingAllMessages() {
  CDispatchTargetLinkedList* pList = GetMsgDispatchList();
  if (!pList) return true;
  CDispatchTargetLinkedList& rList = *pList;
  if (!rList.ClearDispatchList()) {
    LogCheck("Call %s failed in %s", "rList.ClearDispatchList()");
    return false;
  }
  return true;
}

// DataSetPoolIndex's report, which names the setter as the place of the check.
bool CKeltorValue::RefusePoolIndex() const {
  static constexpr zt::LogSiteName kSetterSite{"CKeltorValue::DataSetPoolIndex", "CKeltorValue"};
  LogCheck("%s is false in %s", "nIndex <= DATA_MAX_POOL_INDEX", kSetterSite);
  return false;
}

CKeltorPool* CKeltorValue::GetPool() const {
  // A header names pools 0 to 14 or none; only "none" needs the table's checked way, which reports it.
  const int32_t nPoolIndex = DataGetPoolIndex();
  return nPoolIndex >= 0 ? CKeltorPool::GetPoolUnchecked(nPoolIndex) : CKeltorPool::GetPool(nPoolIndex);
}

CObjectManager* CKeltorValue::GetObjectManager() const {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  return pPool->GetObjectManager();
}

CModuleManager* CKeltorValue::GetModuleManager() const {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  return pPool->GetModuleManager();
}

// The shortcuts ask the table slot directly: a value without a pool answers null quietly.
#define KELTOR_POOL_OR_NULL()                                                               \
  const int32_t nPoolIndex = DataGetPoolIndex();                                           \
  CKeltorPool* pPool = nPoolIndex < 0 ? nullptr : CKeltorPool::GetPoolUnchecked(nPoolIndex); \
  if (!pPool) return nullptr

CKeltorValue* CKeltorValue::GetNullValue() const {
  KELTOR_POOL_OR_NULL();
  return pPool->GetNull();
}
CKeltorValue* CKeltorValue::GetNotImplementedValue() const {
  KELTOR_POOL_OR_NULL();
  return pPool->GetNotImplemented();
}
CKeltorValue* CKeltorValue::GetEndOfIterValue() const {
  KELTOR_POOL_OR_NULL();
  return pPool->GetEndOfIter();
}
CKeltorValue* CKeltorValue::True() const {
  KELTOR_POOL_OR_NULL();
  return pPool->GetTrue();
}
CKeltorValue* CKeltorValue::False() const {
  KELTOR_POOL_OR_NULL();
  return pPool->GetFalse();
}
CKeltorValue* CKeltorValue::GetBoolValue(int nFlag) const {
  KELTOR_POOL_OR_NULL();
  return pPool->GetBool(nFlag != 0);
}
KeltorPtr<CKVString> CKeltorValue::GetString(const char* szValue) const {
  KELTOR_POOL_OR_NULL();
  return pPool->GetString(szValue);
}
#undef KELTOR_POOL_OR_NULL

KeltorPtr<CKVInt> CKeltorValue::WrapInt(int32_t n) const {
  const int32_t nPoolIndex = DataGetPoolIndex();
  return WrapInt(nPoolIndex < 0 ? nullptr : CKeltorPool::GetPoolUnchecked(nPoolIndex), n);
}

KeltorPtr<CKVInt> CKeltorValue::WrapInt(CKeltorPool* pPool, int32_t n) {
  return pPool ? CKVInt::Create(pPool, n) : nullptr;
}

KeltorPtr<CKVError> CKeltorValue::CreateErrorF(const char* szFormat, ...) const {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  va_list args;
  va_start(args, szFormat);
  KeltorPtr<CKVError> lvError = CKVError::Create(pPool, szFormat, args);
  va_end(args);
  if (!lvError) LogCheck("Creation of %s failed in %s", "lvError");
  return lvError;
}

bool CKeltorValue::IsNull() const { return this == GetNullValue(); }
bool CKeltorValue::IsNotImplemented() const { return this == GetNotImplementedValue(); }
bool CKeltorValue::IsEndOfIter() const { return this == GetEndOfIterValue(); }

CKVString* CKeltorValue::GetTypeName() const {
  CKVType* lvType = GetType();
  if (!KV_CHECK_NOT_NULL(lvType)) return nullptr;
  return lvType->GetName();
}

const char* CKeltorValue::GetTypeNameCStr(const CKeltorValue* lvValue) {
  if (!lvValue) return nullptr;
  const CKeltorTypeData* pTypeData = lvValue->GetTypeData();
  return pTypeData ? pTypeData->GetName() : nullptr;
}

bool CKeltorValue::InstanceOf(const CKVType* lvType) const {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  for (const CKVType* lvCur = GetType(); lvCur; lvCur = lvCur->GetSuperType())
    if (lvCur == lvType) return true;
  return false;
}

bool CKeltorValue::IsValueOfType(CKeltorValue* lvType) const {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  if (CKVType* lvTypeValue = KeltorCast<CKVType>(lvType)) return InstanceOf(lvTypeValue);
  // Object definitions join here once the object model exists.
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Must be called with an ObjectDef or a Type value.  Called with %s in %s.",
         lvType->ToSafeDebugCStr(), ToSafeDebugCStr());
  return false;
}

bool CKeltorValue::IsInstanceOfTypeData(const CKeltorTypeData* pTypeData) const {
  for (const CKeltorTypeData* pCur = GetTypeData(); pCur; pCur = pCur->GetParent())
    if (pCur == pTypeData) return true;
  return false;
}

const char* CKeltorValue::ToSafeDebugCStr() const { return ToSafeDebugCStr(this); }

const char* CKeltorValue::ToSafeDebugCStr(const CKeltorValue* lvValue) {
  if (!lvValue) return nullptr;
  const int32_t nPoolIndex = lvValue->DataGetPoolIndex();
  CKeltorPool* pPool = nPoolIndex < 0 ? nullptr : CKeltorPool::GetPoolUnchecked(nPoolIndex);
  if (!pPool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had a null pool.");
    return nullptr;
  }
  return pPool->ToSafeDebugCStr(lvValue);
}

CZTString CKeltorValue::SafeToDebugString(const CKeltorValue* lvValue) {
  if (!lvValue) return CZTString("NULL VALUE");
  try {
    return lvValue->ToDebugString();
  } catch (...) {
    return StringPrintf("CKeltorValue* %p ToDebugString error. Possibly stale.", static_cast<const void*>(lvValue));
  }
}

void CKeltorValue::LogCheck(const char* szShape, const char* szExpr, const zt::LogSite& site) const {
  if (!GetVerificationLogSource().Admits(ZT_LOG_ERROR)) return;
  const char* szValue = ToSafeDebugCStr();
  zt_Log(&g_LogSrc_KeltorVerification, ZT_LOG_ERROR, site, szShape, szExpr, szValue ? szValue : "");
}

void CKeltorValue::LogErrorIn(const char* szExpr, const char* szDetail, const zt::LogSite& site) const {
  if (!GetVerificationLogSource().Admits(ZT_LOG_ERROR)) return;
  const char* szValue = ToSafeDebugCStr();
  zt_Log(&g_LogSrc_KeltorVerification, ZT_LOG_ERROR, site, "ERROR IN %s (%s): %s", szValue ? szValue : "", szExpr,
         szDetail ? szDetail : "");
}

CKeltorInterface* CKeltorValue::FindInterface(int32_t nInterfaceID) const {
  CKVType* lvType = GetType();
  return lvType ? lvType->FindInterface(nInterfaceID) : nullptr;
}

void CKeltorValue::LogInterfaceNotImplemented(const char* szKindName) const {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) return;
  const char* szValue = ToSafeDebugCStr();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s interface is not implemented by %s", szKindName,
         szValue ? szValue : "");
}

bool KeltorIsFailure(const CKeltorValue* lvValue) {
  if (!lvValue) return true;
  if (lvValue->IsNotImplemented()) return true;
  return lvValue->IsInstanceOfTypeData(CKVError::GetStaticTypeData());
}
