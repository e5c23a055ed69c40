#include "virizorave/values/CKVString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "virizorave/values/CKVBool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// A text being built: on the stack when short, so most joins and repeats allocate only the value.
class CTextBuffer {
 public:
  explicit CTextBuffer(std::size_t nLength) {
    if (nLength + 1 > sizeof(m_szLocal)) {
      m_pHeap = std::make_unique<char[]>(nLength + 1);
      m_pText = m_pHeap.get();
    }
    m_pText[nLength] = '\0';
  }
  char* Get() { return m_pText; }

 private:
  char m_szLocal[512];
  std::unique_ptr<char[]> m_pHeap;
  char* m_pText = m_szLocal;
};

}  // namespace

const CKeltorTypeData* CKVString::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVString> s_typeData("String", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVString::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVString>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVString>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVString>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVString>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVString>>();
  lvType->AddInterface<CKeltorQueryStringImpl<CKVString>>();
  lvType->AddInterface<CKeltorAsymmetricStreamingImpl<CKVString>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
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
  char szBuffer[FORMAT_BUFFER_SIZE];
  const int nWritten = std::vsnprintf(szBuffer, sizeof(szBuffer), szFormat, args);
  if (nWritten < 0) szBuffer[0] = '\0';
  return pPool->GetString(szBuffer);
}

namespace {

KeltorPtr<CKVString> JoinTexts(CKeltorPool* pPool, const char* pA, std::size_t nA, const char* pB, std::size_t nB,
                               const char* pC, std::size_t nC) {
  const std::size_t nTotal = nA + nB + nC;
  if (nTotal == 0) return KeltorPtr<CKVString>(pPool->GetEmptyString());
  if (nTotal > static_cast<std::size_t>(CKVString::MAX_LENGTH)) {
    zt_LogCreationFailed("szNewString");
    return nullptr;
  }
  CTextBuffer objBuffer(nTotal);
  char* szNewString = objBuffer.Get();
  std::memcpy(szNewString, pA, nA);
  std::memcpy(szNewString + nA, pB, nB);
  std::memcpy(szNewString + nA + nB, pC, nC);
  return pPool->GetString(CKeltorStringKey(szNewString, static_cast<int32_t>(nTotal)));
}

}  // namespace

KeltorPtr<CKVString> CKVString::Join(CKeltorPool* pPool, CKVString* lvStrA, CKVString* lvStrB, CKVString* lvStrC) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrA)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrB)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrC)) return nullptr;
  return JoinTexts(pPool, lvStrA->GetChars(), lvStrA->m_nLength, lvStrB->GetChars(), lvStrB->m_nLength,
                   lvStrC->GetChars(), lvStrC->m_nLength);
}

KeltorPtr<CKVString> CKVString::Join(CKeltorPool* pPool, CKVString* lvStrA, const char* szB, CKVString* lvStrC) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrA)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(szB)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrC)) return nullptr;
  return JoinTexts(pPool, lvStrA->GetChars(), lvStrA->m_nLength, szB, std::strlen(szB), lvStrC->GetChars(),
                   lvStrC->m_nLength);
}

bool CKVString::StrEquals(const char* szOther) const {
  if (!KV_CHECK_HANDED_IN(szOther)) return false;
  return std::strlen(szOther) == static_cast<std::size_t>(m_nLength) &&
         std::memcmp(GetChars(), szOther, static_cast<std::size_t>(m_nLength)) == 0;
}

namespace {

bool TextStartsWith(const char* pText, std::size_t nText, const char* pSub, std::size_t nSub) {
  return nSub <= nText && std::memcmp(pText, pSub, nSub) == 0;
}

int32_t FindText(const char* pText, int32_t nText, const char* pSub, std::size_t nSub) {
  for (int32_t p = 0; p < nText; ++p)
    if (TextStartsWith(pText + p, static_cast<std::size_t>(nText - p), pSub, nSub)) return p;
  return -1;
}

}  // namespace

bool CKVString::StartsWith(const char* szSubString) const {
  if (!ZT_CHECK_HANDED_IN(szSubString)) return false;
  return TextStartsWith(GetChars(), static_cast<std::size_t>(m_nLength), szSubString, std::strlen(szSubString));
}

bool CKVString::StartsWith(const CKVString* lvSubString) const {
  if (!KV_CHECK_HANDED_IN(lvSubString)) return false;
  return TextStartsWith(GetChars(), static_cast<std::size_t>(m_nLength), lvSubString->GetChars(),
                        static_cast<std::size_t>(lvSubString->m_nLength));
}

int32_t CKVString::FindSubString(const char* szSubString) const {
  if (!KV_CHECK_HANDED_IN(szSubString)) return -1;
  return FindText(GetChars(), m_nLength, szSubString, std::strlen(szSubString));
}

int32_t CKVString::FindSubString(const CKVString* lvSubString) const {
  if (!KV_CHECK_HANDED_IN(lvSubString)) return -1;
  return FindText(GetChars(), m_nLength, lvSubString->GetChars(), static_cast<std::size_t>(lvSubString->m_nLength));
}

KeltorValuePtr CKVString::Builtin_Append(CKVString* lvString) {
  if (!KV_CHECK_HANDED_IN(lvString)) return nullptr;
  if (lvString->m_nLength == 0) return KeltorValuePtr(this);
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  const int64_t nTotal = static_cast<int64_t>(m_nLength) + lvString->m_nLength;
  if (nTotal > MAX_LENGTH)
    return pPool->CreateError("Appending %d bytes to a string of %d bytes exceeds the string length limit of %lld.",
                              lvString->m_nLength, m_nLength, static_cast<long long>(MAX_LENGTH));
  return JoinTexts(pPool, GetChars(), static_cast<std::size_t>(m_nLength), lvString->GetChars(),
                   static_cast<std::size_t>(lvString->m_nLength), "", 0);
}

KeltorValuePtr CKVString::Builtin_Repeat(int32_t nNumTimes) {
  if (!KV_CHECK(nNumTimes >= 0)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  if (nNumTimes == 0) return KeltorValuePtr(pPool->GetEmptyString());
  if (nNumTimes == 1) return KeltorValuePtr(this);
  const int64_t nTotal = static_cast<int64_t>(m_nLength) * nNumTimes;
  if (nTotal > MAX_LENGTH)
    return pPool->CreateError("Repeating a string of %d bytes %d times exceeds the string length limit of %lld.",
                              m_nLength, nNumTimes, static_cast<long long>(MAX_LENGTH));
  if (nTotal == 0) return KeltorValuePtr(pPool->GetEmptyString());
  CTextBuffer objBuffer(static_cast<std::size_t>(nTotal));
  char* szNewString = objBuffer.Get();
  for (int32_t i = 0; i < nNumTimes; ++i)
    std::memcpy(szNewString + static_cast<std::size_t>(i) * static_cast<std::size_t>(m_nLength), GetChars(),
                static_cast<std::size_t>(m_nLength));
  return pPool->GetString(CKeltorStringKey(szNewString, static_cast<int32_t>(nTotal)));
}

CZTString CKVString::ToDebugString() const {
  return StringPrintf("[%s '%s']", GetTypeData()->GetName(), GetChars());
}

void CKVString::DestroyValue() {
  if (CKeltorPool* pPool = GetPool()) pPool->DestroyString(this);
}

KeltorPtr<CKVString> CKVString::OperandAsString(CKeltorValue* lvOther) {
  if (CKVString* lvString = KeltorCast<CKVString>(lvOther)) return KeltorPtr<CKVString>(lvString);
  CKeltorPool* pPool = GetPool();
  CKVType* lvStringType = pPool ? pPool->GetRegisteredType<CKVString>() : nullptr;
  if (!lvStringType) return nullptr;
  KeltorValuePtr lvConverted = lvOther->ConvertTo(lvStringType, nullptr);
  return KeltorPtr<CKVString>(KeltorCast<CKVString>(lvConverted.get()));
}

KeltorValuePtr CKVString::PlusImpl(CKeltorValue* lvOther) {
  if (!KV_CHECK_HANDED_IN(lvOther)) return nullptr;
  KeltorPtr<CKVString> lvString = OperandAsString(lvOther);
  if (!lvString) return keltor::CountedNotImplemented(this);
  return Builtin_Append(lvString.get());
}

KeltorValuePtr CKVString::ReflectedPlusImpl(CKeltorValue* lvOther) {
  if (!KV_CHECK_HANDED_IN(lvOther)) return nullptr;
  KeltorPtr<CKVString> lvString = OperandAsString(lvOther);
  if (!lvString) return keltor::CountedNotImplemented(this);
  return lvString->Builtin_Append(this);
}

KeltorValuePtr CKVString::MultiplyImpl(CKeltorValue* lvOther) {
  const CKVInt* lvCount = KeltorCast<CKVInt>(lvOther);
  if (!lvCount) return keltor::CountedNotImplemented(this);
  return Builtin_Repeat(lvCount->GetValue());
}

CKeltorValue* CKVString::EqualsImpl(CKeltorValue* lvOther) {
  if (!KeltorCast<CKVString>(lvOther)) return GetNotImplementedValue();
  return GetBoolValue(lvOther == this);
}

int CKVString::CompareBytes(const CKVString* lvOther) const {
  // The terminators take part, so a prefix sorts first.
  return std::memcmp(GetChars(), lvOther->GetChars(),
                     static_cast<std::size_t>(std::min(m_nLength, lvOther->m_nLength)) + 1);
}

CKeltorValue* CKVString::LessThanImpl(CKeltorValue* lvOther) {
  const CKVString* lvString = KeltorCast<CKVString>(lvOther);
  if (!lvString) return GetNotImplementedValue();
  return GetBoolValue(CompareBytes(lvString) < 0);
}

CKeltorValue* CKVString::LessThanOrEqualImpl(CKeltorValue* lvOther) {
  const CKVString* lvString = KeltorCast<CKVString>(lvOther);
  if (!lvString) return GetNotImplementedValue();
  return GetBoolValue(lvString == this || CompareBytes(lvString) <= 0);
}

KeltorValuePtr CKVString::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return KeltorValuePtr(pPool->GetEmptyString());
}

KeltorValuePtr CKVString::FromValueStringImpl(const CParseContext& /*rContext*/, CKVString* lvString) {
  return KeltorValuePtr(lvString);
}

KeltorPtr<CKVString> CKVString::ToQueryStringImpl(const CParseContext& /*rContext*/) {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  std::size_t nEscapes = 0;
  for (int32_t i = 0; i < m_nLength; ++i) {
    const char c = GetChars()[i];
    if (c == '\n' || c == '"' || c == '\'' || c == '\\') ++nEscapes;
  }
  const std::size_t nTotal = static_cast<std::size_t>(m_nLength) + nEscapes + 2;
  if (nTotal > static_cast<std::size_t>(MAX_LENGTH)) {
    LogCheck("Creation of %s failed in %s", "szQueryString");
    return nullptr;
  }
  CTextBuffer objBuffer(nTotal);
  char* pOut = objBuffer.Get();
  *pOut++ = '\'';
  for (int32_t i = 0; i < m_nLength; ++i) {
    const char c = GetChars()[i];
    switch (c) {
      case '\n': *pOut++ = '\\'; *pOut++ = 'n'; break;
      case '"':
      case '\'':
      case '\\': *pOut++ = '\\'; *pOut++ = c; break;
      default: *pOut++ = c; break;
    }
  }
  *pOut++ = '\'';
  return pPool->GetString(CKeltorStringKey(objBuffer.Get(), static_cast<int32_t>(nTotal)));
}

KeltorValuePtr CKVString::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() == CKVBool::GetStaticTypeData()) return KeltorValuePtr(GetBoolValue(m_nLength > 0));
  return keltor::CountedNotImplemented(this);
}

KeltorValuePtr CKVString::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  return keltor::CountedNotImplemented(lvValue);
}

bool CKVString::WriteToStreamImpl(CKeltorStream& rStream) {
  KeltorPtr<CKVString> lvString(this);
  if (!rStream.ApplyStream(lvString)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(lvString)");
    return false;
  }
  return true;
}

KeltorValuePtr CKVString::ReadFromStreamImpl(CKeltorStream& rStream) {
  KeltorPtr<CKVString> lvString;
  if (!rStream.ApplyStream(lvString)) {
    zt_LogCallFailed("pStream->ApplyStream(lvString)");
    return nullptr;
  }
  return lvString;
}
