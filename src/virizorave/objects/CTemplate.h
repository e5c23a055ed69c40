// CTemplate: a named, shared object that module content defines once and other objects refer to
// by name (text styles, models, sounds...). Its definition derives from a template base
// definition; the module's template table files it in the name table of that base, whose slot
// index it keeps, and its name is its "strName" property.
//
//   CKVObjectDef* lvBase = pTemplate->GetTemplateBaseDef();
//   KeltorPtr<CKVTemplateRef> lvRef = pTemplate->CreateRef();   // (module, base, index)
#pragma once

#include <cstdint>
#include <string>

#include "virizorave/modules/CModuleID.h"
#include "virizorave/objects/CZTObject.h"

class CClassSpecification;
class CKVTemplateRef;
class CNameSpace;

class CTemplate : public CZTObject {
 public:
  static inline const std::string ms_strClassName = "CTemplate";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();
  static constexpr int32_t kExpected_strName = 0;

  CZTString ToDebugString() const override;

  // The nearest definition up this template's chain marked as a template base; null after a message.
  CKVObjectDef* GetTemplateBaseDef() const;
  KeltorPtr<CKVTemplateRef> CreateRef() const;

  // The "strName" value; null when unset or when the class is not registered.
  CKVString* GetName() const;
  const char* GetNameCStr() const;
  bool SetName(CKVString* lvStrName);

  // -1 while the template is in no name table.
  int32_t GetTemplateIndex() const { return m_nTemplateIndex; }
  void SetTemplateIndex(int32_t nTemplateIndex) { m_nTemplateIndex = nTemplateIndex; }
  CNameSpace* GetFromNameSpace() const { return GetFromModuleID().GetNameSpace(); }

 private:
  int32_t m_nTemplateIndex = -1;
};
