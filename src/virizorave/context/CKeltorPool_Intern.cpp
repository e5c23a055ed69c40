// The pool's interned strings and integers and its locale builtin.
#include <cstring>

#include "virizorave/values/CKVInt.h"
#include "virizorave/context/CKeltorPool.h"

// These lines keep the names they were first logged under.
namespace {
constexpr zt::LogSiteName kClearLocaleSite{"CKeltorPool::ClearLocale", "CKeltorPool"};
constexpr zt::LogSiteName kDestroyStringSite{"CKeltorPool::DestroyString", "CKeltorPool"};
constexpr zt::LogSiteName kGetLocaleSite{"CKeltorPool::GetLocale", "CKeltorPool"};
constexpr zt::LogSiteName kGetStringSite{"CKeltorPool::GetString", "CKeltorPool"};
constexpr zt::LogSiteName kSetLocaleSite{"CKeltorPool::SetLocale", "CKeltorPool"};
}  // namespace

KeltorPtr<CKVString> CKeltorPool::GetString(const CKeltorStringKey& rKey) {
  if (!rKey.GetCStr()) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetStringSite, "Handed in NULL %s",
              "rKey.GetCStr()");
    return nullptr;
  }
  if (rKey.GetLength() == 0 && m_lvEmptyString) return m_lvEmptyString;
  if (CKVString* lvFound = m_tableStrings.Find(rKey.GetCStr(), rKey.GetLength(), rKey.GetHash())) {
    ++m_nStringCacheHits;
    return KeltorPtr<CKVString>(lvFound);
  }
  KeltorPtr<CKVString> lvString = CKVString::CreateInternal(rKey.GetCStr(), rKey.GetLength(), this);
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

KeltorPtr<CKVString> CKeltorPool::GetString(const char* szValue) {
  if (!szValue) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetStringSite, "Handed in NULL %s",
              "szValue");
    return nullptr;
  }
  return GetString(CKeltorStringKey(szValue));
}

void CKeltorPool::DestroyString(CKVString* lvString) {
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

CKVInt* CKeltorPool::GetInternedInt(int32_t n) {
  static constexpr zt::LogSiteName kSite{"CKeltorPool::GetInternedInt", "CKeltorPool"};
  if (!m_arrInternedInts) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kSite, "%s is NULL", "m_arrInternedInts");
    return nullptr;
  }
  // Widened so that numbers near INT_MAX cannot wrap into the range.
  const int64_t nIndex = static_cast<int64_t>(n) - CKVInt::MIN_INTERNED_INT;
  if (nIndex < 0) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kSite, "%s is false", "nIndex >= 0");
    return nullptr;
  }
  if (nIndex >= CKVInt::NUM_INTERNED_INTS) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kSite, "%s is false",
              "nIndex < (int) CKVInt::NUM_INTERNED_INTS");
    return nullptr;
  }
  CKeltorValue*& rSlot = m_arrInternedInts[nIndex];
  if (!rSlot) [[unlikely]] {
    KeltorPtr<CKVInt> lvInt = CreateValue<CKVInt>();
    if (!lvInt) {
      ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kSite, "Creation of %s failed", "lvInt");
      return nullptr;
    }
    lvInt->SetValueOnCreation(n);
    lvInt->AddRef();  // the array's reference
    rSlot = lvInt.get();
  }
  return static_cast<CKVInt*>(rSlot);
}

bool CKeltorPool::SetLocale(CKeltorValue* lvLocale) {
  if (!lvLocale) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kSetLocaleSite, "Handed in NULL %s",
              "lvLocale");
    return false;
  }
  if (!m_lvPropNameLocale) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kSetLocaleSite, "%s is NULL",
              "m_lvPropNameLocale");
    return false;
  }
  if (m_mapBuiltins.count(m_lvPropNameLocale)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kSetLocaleSite, "Already had locale.");
    return false;
  }
  m_mapBuiltins.emplace(m_lvPropNameLocale, KeltorPtr<CKeltorValue>(lvLocale));
  return true;
}

bool CKeltorPool::ClearLocale() {
  if (!m_lvPropNameLocale) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kClearLocaleSite, "%s is NULL",
              "m_lvPropNameLocale");
    return false;
  }
  m_mapBuiltins.erase(m_lvPropNameLocale);
  return true;
}

KeltorPtr<CKeltorValue> CKeltorPool::GetLocale() {
  if (!m_lvPropNameLocale) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetLocaleSite, "%s is NULL",
              "m_lvPropNameLocale");
    return nullptr;
  }
  auto it = m_mapBuiltins.find(m_lvPropNameLocale);
  return it == m_mapBuiltins.end() ? nullptr : it->second;
}
