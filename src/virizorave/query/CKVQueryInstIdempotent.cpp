#include "virizorave/query/CKVQueryInstIdempotent.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInstIdempotent::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInstIdempotent> s_typeData("QueryInstIdempotent",
                                                                CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInstIdempotent::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

CZTString CKVQueryInstIdempotent::ToDebugString() const {
  return StringPrintf("[%s args=%s]", GetTypeData()->GetName(), SafeToDebugString(m_kvArgs.get()).c_str());
}

bool CKVQueryInstIdempotent::InitIdempotent(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvArgs) {
  if (!KV_CHECK_AS(kvArgs == nullptr || kvArgs->Implements<CKeltorQueryArgsInterface>(),
                   "kvArgs == 0 || kvArgs->Implements<CKeltorQueryArgsInterface>()")) {
    return false;
  }
  if (!InitQueryInst(kvQueryTarget, nTargetIndex)) {
    LogCheck("Call %s failed in %s", "InitQueryInst(kvQueryTarget, nTargetIndex)");
    return false;
  }
  m_kvArgs = kvArgs;
  const int32_t nNumArgs = kvArgs ? keltor::GetNumQueryArgs(kvArgs) : 0;
  if (nNumArgs > 0) m_arrArgs = CKeltorArray(GetPool(), nNumArgs);
  return true;
}

bool CKVQueryInstIdempotent::StartUpdatingQueryTarget() {
  if (m_arrArgs.GetSize() > 0) {
    if (!KV_CHECK_NOT_NULL(m_kvArgs)) return false;
    if (!m_kvArgs->StartUpdatingAllQueryArgs(this)) {
      LogCheck("Call %s failed in %s", "m_kvArgs->StartUpdatingAllQueryArgs(this)");
      return false;
    }
    return true;
  }
  if (!UpdateOutputValue()) {
    LogCheck("Call %s failed in %s", "UpdateOutputValue()");
    return false;
  }
  return true;
}

bool CKVQueryInstIdempotent::StopUpdatingQueryTarget() {
  if (m_arrArgs.GetSize() > 0) {
    if (!KV_CHECK_NOT_NULL(m_kvArgs)) return false;
    if (!m_kvArgs->StopUpdatingAllQueryArgs(this)) {
      LogCheck("Call %s failed in %s", "m_kvArgs->StopUpdatingAllQueryArgs(this)");
      return false;
    }
    return true;
  }
  if (!ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
  return true;
}

bool CKVQueryInstIdempotent::CheckArgIndex(int32_t nArgIndex, const zt::LogSite& site) {
  if (!m_kvArgs) {
    LogCheck("%s is NULL in %s", "m_kvArgs", site);
    return false;
  }
  if (nArgIndex < 0) {
    LogCheck("%s is false in %s", "nArgIndex >= 0", site);
    return false;
  }
  // The slots were made for the count at creation; a source that grew since has no slot for more.
  if (nArgIndex >= keltor::GetNumQueryArgs(m_kvArgs.get()) || nArgIndex >= m_arrArgs.GetSize()) {
    LogCheck("%s is false in %s", "nArgIndex < m_kvArgs->GetNumQueryArgs()", site);
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryInstIdempotent::GetArgValue(int32_t nArgIndex) {
  if (!CheckArgIndex(nArgIndex)) return nullptr;
  return m_arrArgs[nArgIndex].get();
}

bool CKVQueryInstIdempotent::SetArgValue(int32_t nArgIndex, CKeltorValue* kvValue) {
  if (!CheckArgIndex(nArgIndex)) return false;
  KeltorValuePtr& rkvSlot = m_arrArgs[nArgIndex];
  if (!rkvSlot) ++m_nNumArgsSet;
  KeltorValuePtr kvOld = rkvSlot;
  rkvSlot = kvValue;
  if (!kvOld && !kvValue) return true;
  if (kvOld && kvValue && kvOld->Equals(kvValue)) return true;
  if (!UpdateOutputValue()) {
    LogCheck("Call %s failed in %s", "UpdateOutputValue()");
    return false;
  }
  return true;
}

bool CKVQueryInstIdempotent::ClearArgValue(int32_t nArgIndex) {
  if (!CheckArgIndex(nArgIndex)) return false;
  KeltorValuePtr& rkvSlot = m_arrArgs[nArgIndex];
  if (!rkvSlot) return true;
  --m_nNumArgsSet;
  rkvSlot = nullptr;
  if (!UpdateOutputValue()) {
    LogCheck("Call %s failed in %s", "UpdateOutputValue()");
    return false;
  }
  return true;
}

bool CKVQueryInstIdempotent::UpdateOutputValue() {
  if (m_nNumArgsSet != m_arrArgs.GetSize()) {
    if (!ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return true;
  }
  KeltorValuePtr kvResult = CalculateOutputValue(m_kvSelf, m_kvVarNameSpace.get(), m_arrArgs);
  if (KeltorIsFailure(kvResult)) {
    const CZTString strResult = kvResult ? SafeToDebugString(kvResult.get()) : CZTString("NULL VALUE");
    LogErrorIn("kvResult", strResult.c_str());
    const CZTString strUsage = GetUsageString();
    if (strUsage.empty()) {
      ReportOutputError("%s", SafeToDebugString(kvResult.get()).c_str());
    } else {
      ReportOutputError("Usage: %s - %s", strUsage.c_str(), SafeToDebugString(kvResult.get()).c_str());
    }
    if (!ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return true;
  }
  if (!SetOutputValue(kvResult.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(kvResult)");
    return false;
  }
  return true;
}

void CKVQueryInstIdempotent::DestroyValue() {
  m_arrArgs = CKeltorArray();
  m_kvArgs = nullptr;
  m_nNumArgsSet = 0;
  CKVQueryInst::DestroyValue();
}
