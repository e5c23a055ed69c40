#include "virizorave/CKVString.h"

#include <cstring>

#include "virizorave/CKVType.h"
#include "virizorave/CKeltorPool.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVString::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVString> s_typeData("String", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVString::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    ZT_REPORT(zt_LogCreationFailed, "lvType");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVString> CKVString::CreateInternal(const char* szText, int32_t nLength, CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(szText)) return nullptr;
  if (!ZT_CHECK(nLength >= 0)) return nullptr;
  KeltorPtr<CKVString> lvString = pPool->CreateValue<CKVString>(static_cast<std::size_t>(nLength) + 1);
  if (!lvString) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to allocate a keltor value.");
    return nullptr;
  }
  std::memcpy(const_cast<char*>(lvString->GetChars()), szText, static_cast<std::size_t>(nLength));
  const_cast<char*>(lvString->GetChars())[nLength] = '\0';
  lvString->m_nLength = nLength;
  return lvString;
}

KeltorPtr<CKVString> CKVString::Format(CKeltorPool* pPool, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  KeltorPtr<CKVString> lvString = FormatV(pPool, szFormat, args);
  va_end(args);
  return lvString;
}

KeltorPtr<CKVString> CKVString::FormatV(CKeltorPool* pPool, const char* szFormat, va_list args) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(szFormat)) return nullptr;
  char szBuffer[2048];
  std::vsnprintf(szBuffer, sizeof(szBuffer), szFormat, args);
  return pPool->GetString(szBuffer);
}

bool CKVString::StrEquals(const char* szOther) const {
  if (!KV_CHECK_HANDED_IN(szOther)) return false;
  return std::strlen(szOther) == static_cast<std::size_t>(m_nLength) &&
         std::memcmp(GetChars(), szOther, static_cast<std::size_t>(m_nLength)) == 0;
}

CZTString CKVString::ToDebugString() const {
  return StringPrintf("[%s '%s']", GetTypeData()->GetName(), GetChars());
}

void CKVString::DestroyValue() {
  if (CKeltorPool* pPool = GetPool()) pPool->DestroyString(this);
}
