// The built-ins of strings: the "length" property and the range-checked case change and
// substring queries. Positions and lengths count bytes.
#include <cctype>
#include <string>

#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/core/KeltorConvertArgs.h"

bool CKVString::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  using KMF = CKMF_KeltorValue<CKVString>;
  return lvType->AddBuiltinProperty("length", &CKVString_GetBuiltinPropValueLength) &&
         lvType->AddBuiltinQuery("toUpper", KMF::Create(&CKVString::BuiltinQuery_toUpper, "[start=0, [end=-1]]")) &&
         lvType->AddBuiltinQuery("toLower", KMF::Create(&CKVString::BuiltinQuery_toLower, "[start=0, [end=-1]]")) &&
         lvType->AddBuiltinQuery("substr", KMF::Create(&CKVString::BuiltinQuery_substr, "start, end"));
}

KeltorValuePtr CKVString_GetBuiltinPropValueLength(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(lvSelf)) return KeltorValuePtr(pPool->GetNotImplemented());
  CKVString* lvString = KeltorCast<CKVString>(lvSelf);
  if (!lvString) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Only valid on Strings.");
    return KeltorValuePtr(pPool->GetNotImplemented());
  }
  KeltorPtr<CKVInt> lvLength = CKVInt::Create(pPool, lvString->GetLength());
  if (!ZT_CHECK_NOT_NULL(lvLength)) return nullptr;
  return lvLength;
}

KeltorValuePtr CKVString::Builtin_ChangeCase(bool bUpper, int32_t nStart, int32_t nEnd) {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  const int32_t nLength = m_nLength;
  if (nStart < 0) return CKVError::CreateF(pPool, "Invalid start position %d is before start of string.", nStart);
  if (nStart != 0 && nStart >= nLength)
    return CKVError::CreateF(pPool, "Invalid start position %d is past end of string.", nStart);
  if (nEnd != -1 && nEnd < nStart)
    return CKVError::CreateF(pPool, "Invalid end position %d is before start position %d.", nEnd, nStart);
  if (nEnd != -1 && nEnd > nLength)
    return CKVError::CreateF(pPool, "Invalid end position %d is past end of string.", nEnd);
  if (nStart == nEnd || nLength == 0) return KeltorValuePtr(this);
  std::string strText(GetChars(), static_cast<std::size_t>(nLength));
  const int32_t nStop = nEnd == -1 ? nLength : nEnd;
  // ASCII letters only: the case of other bytes does not depend on the process locale.
  for (int32_t i = nStart; i < nStop; ++i) {
    unsigned char& c = reinterpret_cast<unsigned char&>(strText[static_cast<std::size_t>(i)]);
    if (bUpper && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (!bUpper && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  }
  return pPool->GetString(CKeltorStringKey(strText.data(), static_cast<int32_t>(strText.size())));
}

KeltorValuePtr CKVString::Builtin_Substr(int32_t nStart, int32_t nLength) {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  const int32_t nStringLength = m_nLength;
  if (nStart < 0) return CKVError::CreateF(pPool, "Invalid start position %d is before start of string.", nStart);
  if (nStart != 0 && nStart >= nStringLength)
    return CKVError::CreateF(pPool, "Invalid start position %d is past end of string.", nStart);
  int32_t nEnd = nStringLength;
  if (nLength >= 0) {
    // Compared as a remainder so that a length near INT32_MAX cannot wrap.
    if (nLength > nStringLength - nStart)
      return CKVError::CreateF(pPool, "Invalid substr length %d from start position %d.", nLength, nStart);
    nEnd = nStart + nLength;
  }
  if (nStart == nEnd) return KeltorValuePtr(pPool->GetEmptyString());
  if (nStart == 0 && nEnd == nStringLength) return KeltorValuePtr(this);
  return pPool->GetString(CKeltorStringKey(GetChars() + nStart, nEnd - nStart));
}

KeltorValuePtr CKVString::ChangeCaseQuery(bool bUpper, const CKeltorArray& rArgs) {
  KeltorValuePtr lvResult(GetNullValue());
  int32_t nStart = 0;
  int32_t nEnd = -1;
  switch (rArgs.GetSize()) {
    case 0: break;
    case 1: lvResult = KV_ConvertArgs(rArgs, nStart); break;
    case 2: lvResult = KV_ConvertArgs(rArgs, nStart, nEnd); break;
    default: lvResult = CKVError::CreateF(GetPool(), "Invalid number of arguments."); break;
  }
  if (KeltorIsFailure(lvResult)) {
    const CZTString strFailure = keltor::FailureText(lvResult.get());
    LogErrorIn("lvResult", strFailure.c_str());
    return lvResult;
  }
  lvResult = Builtin_ChangeCase(bUpper, nStart, nEnd);
  if (!KV_CHECK_NOT_NULL(lvResult)) return nullptr;
  return lvResult;
}

KeltorValuePtr CKVString::BuiltinQuery_toUpper(const CKeltorArray& rArgs) { return ChangeCaseQuery(true, rArgs); }
KeltorValuePtr CKVString::BuiltinQuery_toLower(const CKeltorArray& rArgs) { return ChangeCaseQuery(false, rArgs); }

KeltorValuePtr CKVString::BuiltinQuery_substr(const CKeltorArray& rArgs) {
  int32_t nStart = 0;
  int32_t nLength = 0;
  KeltorValuePtr lvResult = KV_ConvertArgs(rArgs, nStart, nLength);
  if (!KeltorIsFailure(lvResult)) lvResult = Builtin_Substr(nStart, nLength);
  if (KeltorIsFailure(lvResult)) {
    const CZTString strFailure = keltor::FailureText(lvResult.get());
    LogErrorIn("lvResult", strFailure.c_str());
  }
  return lvResult;
}
