// CEnum: one enumeration native code offers to scripts, its name and its value names by index.
// Module items make one per pool while the module loads; the name space turns it into an
// enumeration definition and lists it in its "Enums" table. Names are the pool's interned
// strings, so two value names are equal exactly when they are the same string value.
//
// A native enumeration is a subclass that names its values as a table, in index order:
//
//   class CEnum_ApplyMode : public CEnum {
//    public:
//     explicit CEnum_ApplyMode(CKeltorPool* pPool) : CEnum(pPool, "ApplyMode", {"REPLACE", "DECAL", "MODULATE"}) {}
//   };
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "virizorave/core/KeltorPtr.h"

class CKeltorPool;
class CKVString;

class CEnum {
 public:
  CEnum();
  explicit CEnum(KeltorPtr<CKVString> lvStrName);
  // nCount entries, none set yet.
  CEnum(KeltorPtr<CKVString> lvStrName, int32_t nCount);
  // The name and the values, in index order, interned in the pool.
  CEnum(CKeltorPool* pPool, const char* szName, std::initializer_list<const char*> ilValueNames);
  virtual ~CEnum();
  CEnum(const CEnum&) = delete;
  CEnum& operator=(const CEnum&) = delete;

  // Refused for an index outside the count or an entry already set.
  bool SetValue(int32_t nIndex, KeltorPtr<CKVString> lvStrValue);
  // The new entry's index, -1 on failure.
  int32_t AddValue(KeltorPtr<CKVString> lvStrValue);
  // The index of the entry that is this very string value, -1 when none.
  int32_t GetValueIndex(const CKVString* lvStrValue) const;
  // True when every entry is set; logs each one that is not.
  bool IsComplete() const;
  void OutputDebugInfo() const;

  // Null without name.
  const char* GetNameCStr() const;
  CKVString* GetName() const { return m_lvStrName.get(); }
  int32_t GetNumValues() const { return static_cast<int32_t>(m_vecValues.size()); }
  // Null for an index outside the count or an entry not set.
  CKVString* GetValue(int32_t nIndex) const;

 private:
  KeltorPtr<CKVString> m_lvStrName;
  std::vector<KeltorPtr<CKVString>> m_vecValues;
};
