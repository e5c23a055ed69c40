// CKOTEntryRef: native code's reference to one entry of a keyed object table (a container that
// stores objects under the values of their key properties): the key properties' definitions and
// the key values to look the entry up by. Each key value is already of its key property's type.
//
//   CKOTEntryRefOneKey ref;
//   KeltorPtr<CKVPropDef> lvKeyDef = CKOTEntryRef::GetPropDef(pPool, CUnit::ms_pClassSpec);
//   ref.SetKeyValue(0, lvKeyDef.get(), lvName);   // "7" for an int key becomes the int 7
//
// Values of one pool, used on that pool's thread.
#pragma once

#include <array>
#include <cstdint>

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorPtr.h"

class CClassSpecification;
class CKeltorPool;
class CKVObjectDef;
class CKVPropDef;

class CKOTEntryRef {
 public:
  virtual ~CKOTEntryRef() = default;
  virtual int32_t GetKeyCount() const = 0;
  // Arrays of GetKeyCount() elements.
  virtual const KeltorPtr<CKVPropDef>* GetKeyPropDefs() const = 0;
  virtual KeltorPtr<CKVPropDef>* GetKeyPropDefs() = 0;
  virtual const KeltorValuePtr* GetKeyValues() const = 0;
  virtual KeltorValuePtr* GetKeyValues() = 0;

  // The value converted to the key property's declared type, or the value itself when the property
  // declares none or no conversion exists; null when the conversion fails.
  static KeltorValuePtr CreateKeyValue(CKVPropDef* lvKeyPropDef, CKeltorValue* lvValue);
  // Replaces the definition and value of one key; a refusal changes nothing.
  bool SetKeyValue(int32_t nKeyIndex, CKVPropDef* lvKeyPropDef, CKeltorValue* lvInputValue);

  // The key property of a keyed object's native class: the class's expected property 0, in the
  // definition the pool binds to that class.
  static KeltorPtr<CKVPropDef> GetPropDef(CKeltorPool* pPool, const CClassSpecification* pKeyedObjectSpec);
  // A property of that name (aliases and ancestors included); null when there is none.
  static KeltorPtr<CKVPropDef> GetPropDef(CKeltorPool* pPool, const CClassSpecification* pKeyedObjectSpec,
                                          const char* szPropName);
  static KeltorPtr<CKVPropDef> GetPropDef(CKVObjectDef* lvKeyedObjectDef, const char* szPropName);
};

template <int32_t N>
class CKOTEntryRefTmpl : public CKOTEntryRef {
  static_assert(N > 0, "an entry is found by at least one key");

 public:
  int32_t GetKeyCount() const override { return N; }
  const KeltorPtr<CKVPropDef>* GetKeyPropDefs() const override { return m_arrKeyPropDefs.data(); }
  KeltorPtr<CKVPropDef>* GetKeyPropDefs() override { return m_arrKeyPropDefs.data(); }
  const KeltorValuePtr* GetKeyValues() const override { return m_arrKeyValues.data(); }
  KeltorValuePtr* GetKeyValues() override { return m_arrKeyValues.data(); }

 private:
  std::array<KeltorPtr<CKVPropDef>, N> m_arrKeyPropDefs;
  std::array<KeltorValuePtr, N> m_arrKeyValues;
};

class CKOTEntryRefOneKey : public CKOTEntryRefTmpl<1> {};
