// CBlueprintPropertyDef: one "propertyDef" element of an object definition as the document states
// it, before the definition turns it into a CKVPropDef. It is made once, with every attribute, and
// never changed; an absent attribute is a null value, so messages print it as null text.
//
//   auto spPropDef = CBlueprintPropertyDef::Create(lvResourceName, lvName, lvType, nullptr,
//                                                  /*bVariable=*/true, /*bStoresChildren=*/false,
//                                                  lvKey, nullptr);
//   spObjectDefBlueprint->AddPropertyDef(spPropDef);
//
// The values are pool values: release the blueprint before its pool is cleaned up.
#pragma once

#include <memory>

#include "virizorave/core/KeltorPtr.h"

class CKVString;

class CBlueprintPropertyDef {
 public:
  // Each non-null value gets a counted reference; none is required, not even the name (the
  // definition refuses a nameless one itself).
  static std::shared_ptr<CBlueprintPropertyDef> Create(CKVString* lvResourceName, CKVString* lvPropertyName,
                                                       CKVString* lvTypeName, CKVString* lvRestriction,
                                                       bool bVariable, bool bStoresChildren, CKVString* lvKey,
                                                       CKVString* lvDesc);
  // Every value null, both flags false.
  CBlueprintPropertyDef();
  virtual ~CBlueprintPropertyDef();
  CBlueprintPropertyDef(const CBlueprintPropertyDef&) = delete;
  CBlueprintPropertyDef& operator=(const CBlueprintPropertyDef&) = delete;

  // The document the element came from: the context of the definition's content errors.
  CKVString* GetResourceName() const { return m_lvResourceName.get(); }
  CKVString* GetPropertyName() const { return m_lvPropertyName.get(); }
  CKVString* GetTypeName() const { return m_lvTypeName.get(); }
  CKVString* GetRestriction() const { return m_lvRestriction.get(); }
  bool IsVariable() const { return m_bVariable; }
  bool StoresChildren() const { return m_bStoresChildren; }
  CKVString* GetKey() const { return m_lvKey.get(); }
  CKVString* GetDesc() const { return m_lvDesc.get(); }

 private:
  // Members are destroyed last first, which releases the values in that order.
  KeltorPtr<CKVString> m_lvResourceName;
  KeltorPtr<CKVString> m_lvPropertyName;
  KeltorPtr<CKVString> m_lvTypeName;
  KeltorPtr<CKVString> m_lvRestriction;
  bool m_bVariable = false;
  bool m_bStoresChildren = false;
  KeltorPtr<CKVString> m_lvKey;
  KeltorPtr<CKVString> m_lvDesc;
};
