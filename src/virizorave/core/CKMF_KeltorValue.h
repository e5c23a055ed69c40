// CKMF_KeltorValue<T>: binds a member function of the value class T, which receives the result
// slot and the call's arguments and converts the arguments itself:
//
//   KeltorValuePtr CKVString::BuiltinQuery_substr(const CKeltorArray& rArgs);
//   auto spSubstr = CKMF_KeltorValue<CKVString>::Create(&CKVString::BuiltinQuery_substr, "start, end");
#pragma once

#include "virizorave/callables/CKeltorMemberFunction.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

template <typename T>
class CKMF_KeltorValue : public CKeltorMemberFunction {
 public:
  using PFMember = KeltorPtr<CKeltorValue> (T::*)(const CKeltorArray& rArgs);

  CKMF_KeltorValue(PFMember pfCall, const char* szParams, uint32_t nFlags)
      : CKeltorMemberFunction(szParams ? szParams : "", T::GetStaticTypeData()->GetName(), nFlags), m_pfCall(pfCall) {}

  // Empty when there is no member to bind.
  static std::shared_ptr<CKeltorMemberFunction> Create(PFMember pfCall, const char* szParams, uint32_t nFlags = 0) {
    if (!pfCall) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Passed in NULL pfCall");
      return nullptr;
    }
    return std::make_shared<CKMF_KeltorValue<T>>(pfCall, szParams, nFlags);
  }

  KeltorPtr<CKeltorValue> Call(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, const CKeltorArray& rArgs) override {
    if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
    if (!ZT_CHECK_HANDED_IN(lvSelf)) return nullptr;
    T* lvTypedSelf = KeltorCast<T>(lvSelf);
    if (!lvTypedSelf) return keltor::InvalidSelfError(lpObjPool, lvSelf);
    KeltorPtr<CKeltorValue> lvResult = (lvTypedSelf->*m_pfCall)(rArgs);
    if (!lvResult) zt_LogIsNull("lvResult");
    return lvResult;
  }

 private:
  PFMember m_pfCall;
};
