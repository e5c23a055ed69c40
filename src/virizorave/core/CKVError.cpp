#include "virizorave/core/CKVError.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVError::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVError> s_typeData("Error", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVError::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorValueStringImpl<CKVError>>();
  return lvType;
}

KeltorPtr<CKVError> CKVError::Create(CKeltorPool* pPool, CKVString* lvStrMessage) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrMessage)) return nullptr;
  KeltorPtr<CKVError> lvError = KV_NEW_POOL_VALUE(CKVError, pPool);
  if (!lvError) return nullptr;
  lvError->m_lvMessage = lvStrMessage;
  return lvError;
}

KeltorPtr<CKVError> CKVError::Create(CKeltorPool* pPool, const char* szFormat, va_list args) {
  KeltorPtr<CKVString> lvStrMessage = CKVString::FormatV(pPool, szFormat, args);
  if (!lvStrMessage) {
    zt_LogCreationFailed("lvStrMessage");
    return nullptr;
  }
  return Create(pPool, lvStrMessage.get());
}

KeltorPtr<CKVError> CKVError::CreateF(CKeltorPool* pPool, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  KeltorPtr<CKVError> lvError = Create(pPool, szFormat, args);
  va_end(args);
  return lvError;
}

CZTString CKVError::ToDebugString() const {
  return m_lvMessage ? CZTString(m_lvMessage->GetChars()) : CZTString();
}

KeltorPtr<CKVString> CKVError::ToValueStringImpl(const CParseContext&) { return m_lvMessage; }

KeltorPtr<CKeltorValue> CKVError::FromValueStringImpl(const CParseContext& rContext, CKVString*) {
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't read an error from a string.");
  return pPool->GetNotImplemented();
}
