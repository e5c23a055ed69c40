#include "virizorave/objects/CTemplate.h"

#include <cstdio>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTemplateRef.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

CClassSpecification* CTemplate::CreateClassSpec() {
  auto* pSpec = new CClassSpecification(1, ms_strClassName.c_str(), "Template");
  pSpec->AddExpectedProperty(kExpected_strName, "strName", PT_STRING);
  return pSpec;
}

CZTString CTemplate::ToDebugString() const {
  if (!GetPool()) {
    // LogCheck would ask this very function for the text.
    if (GetVerificationLogSource().Admits(ZT_LOG_ERROR))
      zt_Log(&g_LogSrc_KeltorVerification, ZT_LOG_ERROR, zt::LogSite(), "%s is NULL in %s", "pPool",
             CZTObject::ToDebugString().c_str());
    return CZTString("ERROR NO POOL");
  }
  const char* szName = GetNameCStr();
  char szText[512];
  std::snprintf(szText, sizeof(szText), "[%s {%d} %d %s - %s]", GetTypeData()->GetName(), DataGetPoolIndex(),
                GetObjectID(), GetTypeNameCStr(), szName ? szName : "(null)");
  return CZTString(szText);
}

CKVObjectDef* CTemplate::GetTemplateBaseDef() const {
  CKVObjectDef* lvObjDef = GetObjDef();
  if (!KV_CHECK_NOT_NULL(lvObjDef)) return nullptr;
  CKVObjectDef* lvBaseDef = lvObjDef->GetFirstBaseDef();
  if (!KV_CHECK_NOT_NULL(lvBaseDef)) return nullptr;
  return lvBaseDef;
}

KeltorPtr<CKVTemplateRef> CTemplate::CreateRef() const {
  KeltorPtr<CKVTemplateRef> lvRef =
      CKVTemplateRef::Create(GetPool(), GetFromModuleID(), GetTemplateBaseDef(), m_nTemplateIndex);
  if (!lvRef) LogCheck("Creation of %s failed in %s", "lvRef");
  return lvRef;
}

CKVString* CTemplate::GetName() const {
  // No check reports before the object is set up: the debug text asks for the name at any time.
  if (!ms_pClassSpec || !GetObjDef()) return nullptr;
  PropData* pPropData = GetProperty(ms_pClassSpec, kExpected_strName);
  if (!pPropData) return nullptr;
  return KeltorCast<CKVString>(pPropData->GetValue());
}

const char* CTemplate::GetNameCStr() const {
  CKVString* lvStrName = GetName();
  return lvStrName ? lvStrName->CStr() : nullptr;
}

bool CTemplate::SetName(CKVString* lvStrName) {
  if (!KV_CHECK_HANDED_IN(lvStrName) || !KV_CHECK_NOT_NULL_AS(ms_pClassSpec, "CTemplate::ms_pClassSpec")) return false;
  return SafeSetPropertyValue(GetProperty(ms_pClassSpec, kExpected_strName), lvStrName);
}
