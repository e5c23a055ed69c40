// CModuleRef: a module named by its type and name; the fully qualified name is "type:name". A
// base module has a name alone, which is then its full name. Copies share the interned strings.
//
//   CModuleRef objRef;
//   if (CModuleRef::FromString(pPool, "Units:Infantry", objRef))
//     objRef.GetTypeCStr();   // "Units"; GetFullNameCStr() is "Units:Infantry"
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/values/CKVString.h"

class CKeltorPool;
class CKeltorStream;

class CModuleRef {
 public:
  // Empty: every string null.
  CModuleRef() = default;
  // A base-module reference: the plain name is also the full name; no type, no name.
  explicit CModuleRef(KeltorPtr<CKVString> lvStrPlainName);
  // A module of a type; the full name is made from both. Either may be null (a query's "any"),
  // and then there is no full name.
  CModuleRef(KeltorPtr<CKVString> lvStrType, KeltorPtr<CKVString> lvStrName);

  const char* GetFullNameCStr() const { return CKVString::CStr(m_lvStrFullName.get()); }
  const char* GetPlainNameCStr() const { return CKVString::CStr(m_lvStrPlainName.get()); }
  const char* GetTypeCStr() const { return CKVString::CStr(m_lvStrType.get()); }
  const char* GetNameCStr() const { return CKVString::CStr(m_lvStrName.get()); }

  CKVString* GetFullName() const { return m_lvStrFullName.get(); }
  CKVString* GetPlainName() const { return m_lvStrPlainName.get(); }
  CKVString* GetType() const { return m_lvStrType.get(); }
  CKVString* GetName() const { return m_lvStrName.get(); }

  bool IsEmpty() const { return !m_lvStrFullName; }
  // A base module has no type.
  bool IsBaseModuleRef() const { return !m_lvStrType; }

  // "type:name", interned in the type string's pool; null when either is null.
  static KeltorPtr<CKVString> CreateFullyQualifiedName(CKVString* lvStrType, CKVString* lvStrName);

  // "N" names a base module, "T:N" a module; "X:T:N:Y" is read as "T:N". Any other count of
  // colon-separated parts is refused and leaves rRef as it was.
  static bool FromString(CKeltorPool* pPool, const char* szRef, CModuleRef& rRef);
  static bool FromString(CKVString* lvStrModuleName, CModuleRef& rRef);

  // The id of the loaded module of this full name, -1 when none is loaded.
  int32_t GetCurModuleID(CKeltorPool* pPool) const;

  // On the wire a reference is its full name alone; reading rebuilds the rest from it.
  bool ApplyStream(CKeltorStream* pStream);

  // Interned strings are equal exactly when their texts are.
  bool operator==(const CModuleRef& other) const { return m_lvStrFullName == other.m_lvStrFullName; }
  bool operator!=(const CModuleRef& other) const { return !(*this == other); }

 private:
  KeltorPtr<CKVString> m_lvStrFullName;
  KeltorPtr<CKVString> m_lvStrPlainName;
  KeltorPtr<CKVString> m_lvStrType;
  KeltorPtr<CKVString> m_lvStrName;
};
