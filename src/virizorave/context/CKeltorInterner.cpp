#include "virizorave/context/CKeltorInterner.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"

// The engine context's own names and file, which its lines have always carried.
namespace {
constexpr zt::LogSiteName kDestroyStringSite{"CKeltorPool::DestroyString", "CKeltorPool"};
constexpr zt::LogSiteName kGetInternedIntSite{"CKeltorPool::GetInternedInt", "CKeltorPool"};
constexpr zt::LogSiteName kGetStringSite{"CKeltorPool::GetString", "CKeltorPool"};
}  // namespace

KeltorPtr<CKVString> CKeltorInterner::GetString(const CKeltorStringKey& rKey) {
  if (!rKey.GetCStr()) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetStringSite, "Handed in NULL %s", "rKey.GetCStr()");
    return nullptr;
  }
  if (rKey.GetLength() == 0) {
    if (CKVString* lvEmpty = m_pPool->GetEmptyString()) return KeltorPtr<CKVString>(lvEmpty);
  }
  if (CKVString* lvFound = m_tableStrings.Find(rKey.GetCStr(), rKey.GetLength(), rKey.GetHash())) {
    ++m_nStringCacheHits;
    return KeltorPtr<CKVString>(lvFound);
  }
  KeltorPtr<CKVString> lvString = CKVString::CreateInternal(rKey.GetCStr(), rKey.GetLength(), m_pPool);
  if (!lvString) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kGetStringSite, "Failed to create a new CKVString for '%s'",
              rKey.GetCStr());
    return nullptr;
  }
  // Keyed by the value's own characters, so the entry never outlives its text.
  m_tableStrings.Insert(lvString.get(), rKey.GetHash());
  ++m_nStringCacheMisses;
  return lvString;
}

KeltorPtr<CKVString> CKeltorInterner::GetString(const char* szValue) {
  if (!szValue) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetStringSite, "Handed in NULL %s", "szValue");
    return nullptr;
  }
  return GetString(CKeltorStringKey(szValue));
}

void CKeltorInterner::DestroyString(CKVString* lvString) {
  if (!lvString) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kDestroyStringSite, "Handed in NULL %s", "lvString");
    return;
  }
  if (lvString->GetLength() == 0) return;
  // Only the value's own entry goes: a second value of the same text (made without interning)
  // must not take the interned value's entry with it.
  if (!m_tableStrings.Erase(lvString, CKeltorStringKey::Hash(lvString->GetChars(), lvString->GetLength())))
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kDestroyStringSite, "%s is false",
              "m_mapStrings.erase(objKey) == 1");
}

bool CKeltorInterner::MakeIntArray() {
  m_arrInternedInts = m_pPool->AllocPointerArray(CKVInt::NUM_INTERNED_INTS, nullptr);
  return m_arrInternedInts != nullptr;
}

void CKeltorInterner::FreeIntArray() {
  // Taken out first: releasing an integer must not find the array half freed.
  CKeltorValue** arrOld = m_arrInternedInts;
  m_arrInternedInts = nullptr;
  m_pPool->FreePointerArray(arrOld);
}

CKVInt* CKeltorInterner::GetInternedInt(int32_t n) {
  if (!m_arrInternedInts) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetInternedIntSite, "%s is NULL", "m_arrInternedInts");
    return nullptr;
  }
  // Widened so that numbers near INT_MAX cannot wrap into the range.
  const int64_t nIndex = static_cast<int64_t>(n) - CKVInt::MIN_INTERNED_INT;
  if (nIndex < 0) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetInternedIntSite, "%s is false", "nIndex >= 0");
    return nullptr;
  }
  if (nIndex >= CKVInt::NUM_INTERNED_INTS) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetInternedIntSite, "%s is false",
              "nIndex < (int) CKVInt::NUM_INTERNED_INTS");
    return nullptr;
  }
  CKeltorValue*& rSlot = m_arrInternedInts[nIndex];
  if (!rSlot) [[unlikely]] {
    KeltorPtr<CKVInt> lvInt = m_pPool->CreateValue<CKVInt>();
    if (!lvInt) {
      ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetInternedIntSite, "Creation of %s failed", "lvInt");
      return nullptr;
    }
    lvInt->SetValueOnCreation(n);
    lvInt->AddRef();  // the array's reference
    rSlot = lvInt.get();
  }
  return static_cast<CKVInt*>(rSlot);
}
