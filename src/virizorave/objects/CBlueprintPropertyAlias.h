// CBlueprintPropertyAlias: one "propertyAlias" element of an object definition: a second name for
// a property the definition or an ancestor declares. An absent attribute is a null value.
//
// The values are pool values: release the blueprint before its pool is cleaned up.
#pragma once

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/values/CKVString.h"

class CBlueprintPropertyAlias {
 public:
  // Every value null.
  CBlueprintPropertyAlias() = default;
  // Each non-null value gets a counted reference.
  CBlueprintPropertyAlias(CKVString* lvResourceName, CKVString* lvAliasName, CKVString* lvPropertyName)
      : m_lvResourceName(lvResourceName), m_lvAliasName(lvAliasName), m_lvPropertyName(lvPropertyName) {}
  virtual ~CBlueprintPropertyAlias() = default;
  CBlueprintPropertyAlias(const CBlueprintPropertyAlias&) = delete;
  CBlueprintPropertyAlias& operator=(const CBlueprintPropertyAlias&) = delete;

  CKVString* GetResourceName() const { return m_lvResourceName.get(); }
  CKVString* GetAliasName() const { return m_lvAliasName.get(); }
  CKVString* GetPropertyName() const { return m_lvPropertyName.get(); }

 private:
  KeltorPtr<CKVString> m_lvResourceName;
  KeltorPtr<CKVString> m_lvAliasName;
  KeltorPtr<CKVString> m_lvPropertyName;
};
