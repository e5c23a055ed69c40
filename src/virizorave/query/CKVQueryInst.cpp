#include "virizorave/query/CKVQueryInst.h"

#include <cstdarg>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/query/CKVQueryExpr_Call.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst> s_typeData("QueryInst", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

bool CKVQueryInst::InitQueryInst(CKeltorValue* kvQueryTarget, int32_t nTargetIndex) {
  if (!KV_CHECK_HANDED_IN(kvQueryTarget)) return false;
  if (!KV_CHECK_AS(kvQueryTarget->Implements<CKeltorQueryTargetInterface>(),
                   "kvQueryTarget->Implements<CKeltorQueryTargetInterface>()")) {
    return false;
  }
  if (!KV_CHECK_AS(m_kvQueryTarget == nullptr, "m_kvQueryTarget == 0")) return false;
  m_kvQueryTarget = kvQueryTarget;
  m_nTargetIndex = nTargetIndex;
  return true;
}

bool CKVQueryInst::SetSelf(CKeltorValue* kvSelf) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return false;
  if (!KV_CHECK_AS(m_kvSelf == nullptr, "m_kvSelf == 0")) return false;
  m_kvSelf = kvSelf;
  return true;
}

bool CKVQueryInst::SetVarNameSpace(CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return false;
  if (!KV_CHECK_AS(m_kvVarNameSpace == nullptr, "m_kvVarNameSpace == 0")) return false;
  m_kvVarNameSpace = kvVarNameSpace;
  return true;
}

bool CKVQueryInst::SetOutputValue(CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvQueryTarget)) return false;
  if (!keltor::SetQueryTargetValue(m_kvQueryTarget, m_nTargetIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "m_kvQueryTarget->SetQueryTargetValue(m_nTargetIndex, kvValue)");
    return false;
  }
  m_kvOutputError = nullptr;
  return true;
}

bool CKVQueryInst::ClearOutputValue() {
  if (!KV_CHECK_NOT_NULL(m_kvQueryTarget)) return false;
  if (!keltor::ClearQueryTargetValue(m_kvQueryTarget, m_nTargetIndex)) {
    LogCheck("Call %s failed in %s", "m_kvQueryTarget->ClearQueryTargetValue(m_nTargetIndex)");
    return false;
  }
  return true;
}

void CKVQueryInst::ReportOutputError(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  KeltorPtr<CKVError> kvError = CKVError::Create(GetPool(), szFormat, args);
  va_end(args);
  const char* szMessage = kvError && kvError->GetMessage() ? kvError->GetMessage()->GetChars() : "";
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s", szMessage);
  m_kvOutputError = kvError;
}

CZTString CKVQueryInst::GetDebugQueryString() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return CZTString();
}

bool CKVQueryInst::HasQueryTreeChildren(CKeltorValue* kvCallInst) {
  if (!KV_CHECK_HANDED_IN(kvCallInst)) return false;
  return keltor::GetNumQueryArgs(kvCallInst) > 0;
}

void CKVQueryInst::WalkQueryTree(CQueryTreeWalker& rWalker, CKeltorValue* kvCallInst) {
  if (!KV_CHECK_HANDED_IN(kvCallInst)) return;
  auto* kvCall = KeltorCast<CKVQueryExprInst_Call>(kvCallInst);
  if (!KV_CHECK_NOT_NULL(kvCall)) return;
  const int32_t nNumArgs = keltor::GetNumQueryArgs(kvCallInst);
  for (int32_t nArg = 0; nArg < nNumArgs; ++nArg) kvCall->WalkQueryTreeArg(rWalker, nArg, nArg == nNumArgs - 1);
}

void CKVQueryInst::DestroyValue() {
  m_kvOutputError = nullptr;
  m_kvVarNameSpace = nullptr;
  m_kvSelf = nullptr;
  m_kvQueryTarget = nullptr;
}

namespace keltor {

CKeltorValue* QueryArgsSource(const CKeltorArray& rArgs) { return rArgs.GetSize() > 0 ? rArgs[0].get() : nullptr; }

}  // namespace keltor
