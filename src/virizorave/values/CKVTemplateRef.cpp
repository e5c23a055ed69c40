#include "virizorave/values/CKVTemplateRef.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CTemplate.h"

const CKeltorTypeData* CKVTemplateRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVTemplateRef> s_typeData("TemplateRef", nullptr);
  return &s_typeData;
}
KeltorPtr<CKVType> CKVTemplateRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}
KeltorPtr<CKVTemplateRef> CKVTemplateRef::Create(CKeltorPool*, const CModuleID&, CKVObjectDef*, int32_t) {
  return nullptr;
}
CZTString CKVTemplateRef::ToDebugString() const { return CZTString("[TemplateRef]"); }
void CKVTemplateRef::DestroyValue() {
  m_lvBaseDef.reset();
  m_objModuleID.Clear();
}
CKVString* CKVTemplateRef::GetName() const { return nullptr; }
CTemplate* CKVTemplateRef::GetTemplate() const { return nullptr; }
