#include "virizorave/values/CKVRandomEngine.h"

#include <cstring>
#include <ctime>

#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/values/KeltorNumberOperands.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorRandomInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/CInt.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVRandomEngine::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVRandomEngine> s_typeData("Random", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVRandomEngine::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorRandomImpl<CKVRandomEngine>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVRandomEngine>>();
  lvType->AddInterface<CKeltorAsymmetricStreamingImpl<CKVRandomEngine>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

void CKVRandomEngine::Seed(int32_t nSeed) {
  m_uState = static_cast<uint32_t>(nSeed) % kModulus;
  if (m_uState == 0) m_uState = 1;
}

KeltorPtr<CKVRandomEngine> CKVRandomEngine::Create(CKeltorPool* lpObjPool, int32_t nSeed) {
  KeltorPtr<CKVRandomEngine> lvRandom = KV_NEW_POOL_VALUE(CKVRandomEngine, lpObjPool);
  if (!lvRandom) return nullptr;
  lvRandom->Seed(nSeed);
  return lvRandom;
}

KeltorPtr<CKVRandomEngine> CKVRandomEngine::Create(CKeltorPool* lpObjPool) {
  const uint32_t t = static_cast<uint32_t>(std::time(nullptr));
  const int32_t nSeed = static_cast<int32_t>((t << 16) | ((t >> 16) & 0xFFFFu));
  KeltorPtr<CKVRandomEngine> lvRandom = Create(lpObjPool, nSeed);
  if (lvRandom) ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s => SEED=%d", lvRandom->ToSafeDebugCStr(), nSeed);
  return lvRandom;
}

KeltorPtr<CKVRandomEngine> CKVRandomEngine::CreateFromStateText(CKeltorPool* lpObjPool, const char* szState) {
  KeltorPtr<CKVRandomEngine> lvRandom = KV_NEW_POOL_VALUE(CKVRandomEngine, lpObjPool);
  if (!lvRandom) return nullptr;
  lvRandom->m_uState = 1;
  const char* p = szState ? szState : "";
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  uint64_t u = 0;
  bool bAny = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    bAny = true;
    if (u <= kModulus) u = u * 10 + static_cast<uint64_t>(*p - '0');  // stops growing once out of range
  }
  if (bAny && u >= 1 && u <= kNumOutputs) lvRandom->m_uState = static_cast<uint32_t>(u);
  return lvRandom;
}

uint32_t CKVRandomEngine::Step() {
  m_uState = static_cast<uint32_t>((static_cast<uint64_t>(m_uState) * kMultiplier) % kModulus);
  return m_uState;
}

float CKVRandomEngine::GetRandomFloatImpl() {
  double u = 1.0;
  while (u >= 1.0) u = static_cast<double>(Step() - 1) / static_cast<double>(kNumOutputs);
  return static_cast<float>(u);
}

float CKVRandomEngine::GetRandomFloatInRangeImpl(float fMin, float fMax) {
  const float r = GetRandomFloatImpl();
  return r * (fMax - fMin) + fMin;
}

uint64_t CKVRandomEngine::DrawUpTo(uint64_t uRange, bool b64) {
  constexpr uint64_t E = kNumOutputs;
  if (uRange == 0) return 0;
  if (uRange == E - 1) return Step() - 1;
  if (uRange < E - 1) {
    const uint64_t uBucket = E / (uRange + 1);
    uint64_t k = 0;
    do {
      k = (Step() - 1) / uBucket;
    } while (k > uRange);
    return k;
  }
  const uint64_t uMaxW = b64 ? UINT64_MAX : UINT32_MAX;
  // R + 1 in 128 bits, so that the largest W-bit range is exact.
  const unsigned __int128 uRangePlusOne = static_cast<unsigned __int128>(uRange) + 1;
  while (true) {
    unsigned __int128 uLow = 0;
    unsigned __int128 m = 1;
    const unsigned __int128 uLimit = uRangePlusOne / E;
    bool bDone = false;
    while (m <= uLimit) {
      uLow += static_cast<unsigned __int128>(Step() - 1) * m;
      if (m * E == uRangePlusOne) {
        bDone = true;
        break;
      }
      m *= E;
    }
    if (bDone) return static_cast<uint64_t>(uLow);
    const uint64_t uHigh = DrawUpTo(static_cast<uint64_t>(uRange / m), b64);
    if (uHigh > uMaxW / m) continue;
    const unsigned __int128 uSum = uLow + static_cast<unsigned __int128>(uHigh) * m;
    if (uSum > uMaxW || uSum > uRange) continue;
    return static_cast<uint64_t>(uSum);
  }
}

int32_t CKVRandomEngine::GetRandomIntInRangeImpl(int32_t nMin, int32_t nMax) {
  if (nMin == nMax) return nMax;
  if (nMin > nMax) {
    LogCheck("%s is false in %s", "nMin < nMax");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "nMin (%d) is greater than nMax (%d), returning nMax (%d)", nMin, nMax,
           nMax);
    return nMax;
  }
  const uint32_t uRange = static_cast<uint32_t>(nMax) - static_cast<uint32_t>(nMin);
  return static_cast<int32_t>(static_cast<uint32_t>(nMin) + static_cast<uint32_t>(DrawUpTo(uRange, false)));
}

int64_t CKVRandomEngine::GetRandomInt64InRangeImpl(int64_t n64Min, int64_t n64Max) {
  if (n64Min == n64Max) return n64Max;
  if (n64Min > n64Max) {
    LogCheck("%s is false in %s", "n64Min < n64Max");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "n64Min (%lld) is greater than n64Max (%lld), returning n64Max (%lld)",
           static_cast<long long>(n64Min), static_cast<long long>(n64Max), static_cast<long long>(n64Max));
    return n64Max;
  }
  const uint64_t uRange = static_cast<uint64_t>(n64Max) - static_cast<uint64_t>(n64Min);
  return static_cast<int64_t>(static_cast<uint64_t>(n64Min) + DrawUpTo(uRange, true));
}

KeltorPtr<CKeltorValue> CKVRandomEngine::BuiltinMethod_getRandomFloat(const CKeltorArray& rArgs) {
  if (rArgs.GetSize() != 0) return CKVError::CreateF(GetPool(), "Takes no arguments.");
  return CKVFloat::Create(GetPool(), GetRandomFloatImpl());
}

namespace {

// Logs a conversion failure the way the range methods do and hands it back.
KeltorPtr<CKeltorValue> FailedConversion(CKVRandomEngine* lvSelf, const KeltorPtr<CKeltorValue>& lvConvertResult) {
  const CKVError* lvError = KeltorCast<CKVError>(lvConvertResult.get());
  lvSelf->LogErrorIn("lvConvertResult", lvError ? CKVString::CStr(lvError->GetMessage()) : "NULL VALUE");
  return lvConvertResult;
}

}  // namespace

KeltorPtr<CKeltorValue> CKVRandomEngine::BuiltinMethod_getRandomFloatInRange(const CKeltorArray& rArgs) {
  float fMin = 0.0f, fMax = 0.0f;
  KeltorPtr<CKeltorValue> lvConvertResult = KV_ConvertArgs(rArgs, fMin, fMax);
  if (KeltorIsFailure(lvConvertResult)) return FailedConversion(this, lvConvertResult);
  return CKVFloat::Create(GetPool(), GetRandomFloatInRangeImpl(fMin, fMax));
}

KeltorPtr<CKeltorValue> CKVRandomEngine::BuiltinMethod_getRandomIntInRange(const CKeltorArray& rArgs) {
  int32_t nMin = 0, nMax = 0;
  KeltorPtr<CKeltorValue> lvConvertResult = KV_ConvertArgs(rArgs, nMin, nMax);
  if (KeltorIsFailure(lvConvertResult)) return FailedConversion(this, lvConvertResult);
  return keltor::MakeInt(GetPool(), GetRandomIntInRangeImpl(nMin, nMax));
}

KeltorPtr<CKeltorValue> CKVRandomEngine::BuiltinMethod_getRandomInt64InRange(const CKeltorArray& rArgs) {
  int64_t n64Min = 0, n64Max = 0;
  KeltorPtr<CKeltorValue> lvConvertResult = KV_ConvertArgs(rArgs, n64Min, n64Max);
  if (KeltorIsFailure(lvConvertResult)) return FailedConversion(this, lvConvertResult);
  return keltor::MakeInt64(GetPool(), GetRandomInt64InRangeImpl(n64Min, n64Max));
}

KeltorPtr<CKVString> CKVRandomEngine::ToValueStringImpl(const CParseContext& /*rContext*/) {
  const CZTString strDigits = std::to_string(m_uState);
  CZTString str = "state:";
  for (const char c : strDigits) str += StringPrintf("%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
  return GetString(str.c_str());
}

int32_t CKVRandomEngine::ConvertHexByte(const char* szText, int32_t nOffset) {
  if (nOffset < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Gave invalid offset %d to read a hex byte from %s", nOffset,
           szText ? szText : "");
    return -1;
  }
  if (!szText) return -1;
  const auto Digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  const int nHigh = Digit(szText[nOffset]);
  if (nHigh < 0) return -1;
  const int nLow = Digit(szText[nOffset + 1]);
  if (nLow < 0) return -1;
  return nHigh * 16 + nLow;
}

KeltorPtr<CKeltorValue> CKVRandomEngine::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  const char* szText = lvString->GetChars();
  if (std::strcmp(szText, "seedFromTime") == 0) return Create(pPool);
  if (std::strncmp(szText, "seed:", 5) == 0) {
    int32_t nSeed = 0;
    if (!CInt::FromString(szText + 5, nSeed)) {
      zt_LogCallFailed("CInt::FromString(lvString->CStr() + 5, nSeed)");
      return nullptr;
    }
    return Create(pPool, nSeed);
  }
  if (std::strncmp(szText, "state:", 6) == 0) {
    CZTString strState;
    const int32_t nLength = lvString->GetLength();
    for (int32_t nOffset = 6; nOffset < nLength; nOffset += 2) {
      const int32_t nByte = ConvertHexByte(szText, nOffset);
      if (nByte < 0) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid state string '%s'", szText);
        return nullptr;
      }
      strState += static_cast<char>(nByte);
    }
    return CreateFromStateText(pPool, strState.c_str());
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid string '%s' for a random state.", szText);
  return nullptr;
}

bool CKVRandomEngine::WriteToStreamImpl(CKeltorStream& /*rStream*/) { return true; }

KeltorPtr<CKeltorValue> CKVRandomEngine::ReadFromStreamImpl(CKeltorStream& rStream) {
  CKeltorPool* pPool = rStream.GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  return KeltorPtr<CKeltorValue>(pPool->GetNull());
}

bool CKVRandomEngine::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  using KMF = CKMF_KeltorValue<CKVRandomEngine>;
  return lvType->AddBuiltinMethod("getRandomFloat", KMF::Create(&CKVRandomEngine::BuiltinMethod_getRandomFloat, "")) &&
         lvType->AddBuiltinMethod("getRandomFloatInRange",
                                  KMF::Create(&CKVRandomEngine::BuiltinMethod_getRandomFloatInRange, "fMin,fMax")) &&
         lvType->AddBuiltinMethod("getRandomIntInRange",
                                  KMF::Create(&CKVRandomEngine::BuiltinMethod_getRandomIntInRange, "nMin,nMax")) &&
         lvType->AddBuiltinMethod("getRandomInt64InRange",
                                  KMF::Create(&CKVRandomEngine::BuiltinMethod_getRandomInt64InRange, "n64Min,n64Max"));
}
