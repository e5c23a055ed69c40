#include "virizorave/values/CKVTemplateRef.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/modules/CTemplateTable.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CTemplate.h"
#include "virizorave/objects/CTemplateNameTable.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

std::string Debug(const CKeltorValue* lvValue) { return CKeltorValue::SafeToDebugString(lvValue).c_str(); }

// The checks the builtin properties share; null self and a self of another type answer
// not-implemented, as for every builtin of a value type.
KeltorValuePtr SelfAsRef(CKeltorPool* pPool, CKeltorValue* lvSelf, CKVTemplateRef*& rlvRef,
                         const zt::LogSite& site = zt::LogSite()) {
  rlvRef = nullptr;
  if (!pPool) {
    zt_LogIsNull("pPool", site);
    return nullptr;
  }
  if (!lvSelf) {
    zt_LogIsNull("lvSelf", site);
    return KeltorValuePtr(pPool->GetNotImplemented());
  }
  rlvRef = KeltorCast<CKVTemplateRef>(lvSelf);
  if (!rlvRef) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Only valid on template refs.");
    return KeltorValuePtr(pPool->GetNotImplemented());
  }
  return nullptr;
}

KeltorValuePtr CKVTemplateRef_templateDef(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  CKVTemplateRef* lvRef = nullptr;
  KeltorValuePtr lvFailure = SelfAsRef(pPool, lvSelf, lvRef);
  if (!lvRef) return lvFailure;
  CKVObjectDef* lvBaseDef = lvRef->GetBaseDef();
  if (!ZT_CHECK_NOT_NULL(lvBaseDef)) return nullptr;
  return KeltorValuePtr(lvBaseDef);
}

KeltorValuePtr CKVTemplateRef_module(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  CKVTemplateRef* lvRef = nullptr;
  KeltorValuePtr lvFailure = SelfAsRef(pPool, lvSelf, lvRef);
  if (!lvRef) return lvFailure;
  CNameSpace* pNameSpace = lvRef->GetModuleID().GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pNameSpace)) return nullptr;
  CKVModule* lvModule = pNameSpace->GetKeltorValue();
  if (!ZT_CHECK_NOT_NULL(lvModule)) return nullptr;
  return KeltorValuePtr(lvModule);
}

KeltorValuePtr CKVTemplateRef_name(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  CKVTemplateRef* lvRef = nullptr;
  KeltorValuePtr lvFailure = SelfAsRef(pPool, lvSelf, lvRef);
  if (!lvRef) return lvFailure;
  return KeltorValuePtr(lvRef->GetName());
}

}  // namespace

const CKeltorTypeData* CKVTemplateRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVTemplateRef> s_typeData("TemplateRef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVTemplateRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVTemplateRef>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVTemplateRef>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVTemplateRef>>();
  lvType->AddInterface<CKeltorRestrictableImpl<CKVTemplateRef>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVTemplateRef>>();
  // Seam: the stream form (WriteToStreamImpl, ReadFromStreamImpl) joins the type with a golden-byte
  // row, which needs a module-bound stream fixture: AddInterface<CKeltorAsymmetricStreamingImpl<...>>.
  // CKeltorValue::ToQueryString reaches a value's query form only through this interface.
  lvType->AddInterface<CKeltorQueryStringImpl<CKVTemplateRef>>();
  const bool bBuiltins =
      lvType->AddBuiltinProperty("templateDef", &CKVTemplateRef_templateDef) &&
      lvType->AddBuiltinProperty("module", &CKVTemplateRef_module) &&
      lvType->AddBuiltinProperty("name", &CKVTemplateRef_name) &&
      lvType->AddBuiltinQuery("resolve", CKMF_KeltorValue<CKVTemplateRef>::Create(&CKVTemplateRef::BuiltinQuery_resolve, ""));
  if (!bBuiltins) {
    zt_LogCallFailed("lvType->AddBuiltinProperty()");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVTemplateRef> CKVTemplateRef::Create(CKeltorPool* pPool, const CModuleID& objModuleID,
                                                 CKVObjectDef* lvBaseDef, int32_t nTemplateIndex) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvBaseDef) || !ZT_CHECK(nTemplateIndex >= 0)) return nullptr;
  KeltorPtr<CKVTemplateRef> lvRef = KV_NEW_POOL_VALUE(CKVTemplateRef, pPool);
  if (!lvRef) return nullptr;
  lvRef->m_objModuleID = objModuleID;
  lvRef->m_lvBaseDef = lvBaseDef;
  lvRef->m_nTemplateIndex = nTemplateIndex;
  return lvRef;
}

CZTString CKVTemplateRef::ToDebugString() const {
  const char* szModule = m_objModuleID.GetNameCStr();
  // Quietly: a failed look-up logs this very text.
  CKVString* lvStrName = Resolve<CKVString>(true);
  char szText[1024];
  std::snprintf(szText, sizeof(szText), "[%s base=%s module=%d %s name=%s]", GetTypeData()->GetName(),
                Debug(m_lvBaseDef.get()).c_str(), m_objModuleID.GetModuleIndex(), szModule ? szModule : "(null)",
                lvStrName ? lvStrName->GetChars() : "(null)");
  return CZTString(szText);
}

void CKVTemplateRef::DestroyValue() {
  m_lvBaseDef.reset();
  m_objModuleID.Clear();
}

template <typename TResult>
TResult* CKVTemplateRef::Resolve(bool bQuiet) const {
  const auto Check = [&](bool bHolds, const char* szExpr) {
    if (!bHolds && !bQuiet) LogCheck("%s is NULL in %s", szExpr);
    return bHolds;
  };
  CNameSpace* pNameSpace = m_objModuleID.GetNameSpace();
  if (!Check(m_lvBaseDef != nullptr, "m_lvBaseDef") || !Check(pNameSpace != nullptr, "pNameSpace")) return nullptr;
  std::shared_ptr<CTemplateTable> spTemplateTable = pNameSpace->GetTemplateTable();
  if (!Check(spTemplateTable != nullptr, "spTemplateTable")) return nullptr;
  const int32_t nModule = m_objModuleID.GetModuleIndex();
  const char* szModule = pNameSpace->GetNameCStr();
  if (!m_lvBaseDef->IsTemplateBase() || !spTemplateTable->HasNameTable(m_lvBaseDef.get())) {
    if (!bQuiet)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Template table for module %d %s has no name table for %s", nModule,
             szModule, Debug(m_lvBaseDef.get()).c_str());
    return nullptr;
  }
  std::shared_ptr<CTemplateNameTable> spNameTable = spTemplateTable->GetNameTable(m_lvBaseDef.get());
  if (!Check(spNameTable != nullptr, "spNameTable")) return nullptr;
  const std::string strBase = bQuiet ? std::string() : Debug(m_lvBaseDef.get());
  if (!spNameTable->IsValidIndex(m_nTemplateIndex)) {
    if (!bQuiet)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Template index %d is invalid in name table for type %s in module %d %s",
             m_nTemplateIndex, strBase.c_str(), nModule, szModule);
    return nullptr;
  }
  if constexpr (std::is_same_v<TResult, CKVString>) {
    CKVString* lvStrName = spNameTable->GetName(m_nTemplateIndex);
    if (!lvStrName && !bQuiet)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Couldn't find name for template index %d in name table for type %s in module %d %s", m_nTemplateIndex,
             strBase.c_str(), nModule, szModule);
    return lvStrName;
  } else {
    CTemplate* pTemplate = spNameTable->GetTemplate(m_nTemplateIndex);
    if (!pTemplate && !bQuiet)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Got NULL template for template index %d in name table for type %s in module %d %s", m_nTemplateIndex,
             strBase.c_str(), nModule, szModule);
    return pTemplate;
  }
}

CKVString* CKVTemplateRef::GetName() const { return Resolve<CKVString>(false); }
CTemplate* CKVTemplateRef::GetTemplate() const { return Resolve<CTemplate>(false); }

KeltorValuePtr CKVTemplateRef::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  CKeltorPool* pPool = GetPool();
  if (!pPool || !lvType || lvType != pPool->GetRegisteredType<CZTObject>()) return KeltorValuePtr(GetNotImplementedValue());
  CTemplate* pTemplate = GetTemplate();
  if (!KV_CHECK_NOT_NULL(pTemplate)) return nullptr;
  return KeltorValuePtr(pTemplate);
}

KeltorValuePtr CKVTemplateRef::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_NOT_NULL_AS(lvValue, "pObject")) return nullptr;
  CZTObject* pObject = KeltorCast<CZTObject>(lvValue);
  CTemplate* pTemplate = pObject && pObject->GetObjDef() && CTemplate::ms_pClassSpec &&
                                 pObject->ImplementsClass(CTemplate::ms_pClassSpec)
                             ? dynamic_cast<CTemplate*>(pObject)
                             : nullptr;
  if (!pTemplate) return KeltorValuePtr(lvValue->GetNotImplementedValue());
  KeltorPtr<CKVTemplateRef> lvTemplateRef = pTemplate->CreateRef();
  if (!lvTemplateRef) {
    zt_LogCreationFailed("lvTemplateRef");
    return nullptr;
  }
  return lvTemplateRef;
}

CKeltorValue* CKVTemplateRef::EqualsImpl(CKeltorValue* lvOther) {
  if (const CKVTemplateRef* lvOtherRef = KeltorCast<CKVTemplateRef>(lvOther))
    return GetBoolValue(m_objModuleID.GetModuleIndex() == lvOtherRef->m_objModuleID.GetModuleIndex() &&
                        m_nTemplateIndex == lvOtherRef->m_nTemplateIndex);
  if (KeltorCast<CZTObject>(lvOther)) {
    CTemplate* pTemplate = GetTemplate();
    if (!KV_CHECK_NOT_NULL(pTemplate)) return nullptr;
    return GetBoolValue(static_cast<CKeltorValue*>(pTemplate) == lvOther);
  }
  return GetNotImplementedValue();
}

KeltorValuePtr CKVTemplateRef::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CNameSpace* pNameSpace = rContext.m_objModuleID.GetNameSpace();
  if (!pNameSpace || !lvString) {
    zt_LogHandedInNull(pNameSpace ? "lvString" : "pNameSpace");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in context with NULL name space.");
    return nullptr;
  }
  CKeltorPool* pPool = pNameSpace->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  CKVObjectDef* lvRestriction = KeltorCast<CKVObjectDef>(rContext.m_lvValueRestriction.get());
  const std::string strValue(lvString->GetChars());
  const std::size_t nSeparator = strValue.find("::");
  CKVObjectDef* lvType = nullptr;
  KeltorPtr<CKVString> lvStrTemplateName(lvString);
  if (nSeparator != std::string::npos) {
    const std::string strType = strValue.substr(0, nSeparator);
    KeltorPtr<CKVString> lvStrType = pPool->GetString(strType.c_str());
    lvType = lvStrType ? pNameSpace->GetObjectDef(lvStrType.get()) : nullptr;
    if (!lvType) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't find type '%s' from module %d %s.", strType.c_str(),
             pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
      return nullptr;
    }
    if (!lvType->IsTemplateBase()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Type %s parsed from value '%s' isn't a template base",
             Debug(lvType).c_str(), strType.c_str());
      return nullptr;
    }
    lvStrTemplateName = pPool->GetString(strValue.c_str() + nSeparator + 2);
    if (!ZT_CHECK_NOT_NULL(lvStrTemplateName)) return nullptr;
  }
  CKVObjectDef* lvBaseDef = lvType;
  if (lvRestriction) {
    if (lvType && lvType != lvRestriction) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Type %s from value '%s' didn't match template base type %s.",
             Debug(lvType).c_str(), strValue.c_str(), Debug(lvRestriction).c_str());
      return nullptr;
    }
    lvBaseDef = lvRestriction;
  } else if (!lvType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had no restriction and value '%s' didn't specify a template type.",
           strValue.c_str());
    return nullptr;
  }
  KeltorPtr<CKVTemplateRef> lvRef = pNameSpace->CreateTemplateRef(lvBaseDef, lvStrTemplateName.get());
  if (!lvRef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' is not the name of a template of type %s in module %d %s",
           lvStrTemplateName->GetChars(), Debug(lvBaseDef).c_str(), pNameSpace->m_nModuleID,
           pNameSpace->GetNameCStr());
    return nullptr;
  }
  return lvRef;
}

KeltorPtr<CKVString> CKVTemplateRef::ToValueStringImpl(const CParseContext& rContext) {
  CNameSpace* pNameSpace = rContext.m_objModuleID.GetNameSpace();
  if (!pNameSpace) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in context with NULL name space to %s.", Debug(this).c_str());
    return nullptr;
  }
  KeltorPtr<CKVString> lvStrTemplateName = pNameSpace->MakeQualifiedTemplateName(this);
  if (!lvStrTemplateName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to make qualified template name in module %d %s in %s.",
           pNameSpace->m_nModuleID, pNameSpace->GetNameCStr(), Debug(this).c_str());
    return nullptr;
  }
  if (CKeltorValue* lvRestriction = rContext.m_lvValueRestriction.get()) {
    if (MeetsRestrictionImpl(lvRestriction)) return lvStrTemplateName;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s didn't meet the context's value restriction %s.", Debug(this).c_str(),
           Debug(lvRestriction).c_str());
    return nullptr;
  }
  if (!m_lvBaseDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Template ref had NULL base def in %s.", Debug(this).c_str());
    return nullptr;
  }
  KeltorPtr<CKVString> lvStrType = pNameSpace->MakeQualifiedTypeName(m_lvBaseDef.get());
  if (!lvStrType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to make qualified type name for type %s in module %d %s in %s.",
           Debug(m_lvBaseDef.get()).c_str(), pNameSpace->m_nModuleID, pNameSpace->GetNameCStr(), Debug(this).c_str());
    return nullptr;
  }
  const std::string strText = std::string(lvStrType->GetChars()) + "::" + lvStrTemplateName->GetChars();
  return GetPool()->GetString(strText.c_str());
}

KeltorPtr<CKVString> CKVTemplateRef::ToQueryStringImpl(const CParseContext& rContext) {
  CNameSpace* pNameSpace = rContext.m_objModuleID.GetNameSpace();
  if (!pNameSpace) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in context with NULL name space to %s.", Debug(this).c_str());
    return nullptr;
  }
  if (!m_lvBaseDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Template ref had NULL base def in %s.", Debug(this).c_str());
    return nullptr;
  }
  KeltorPtr<CKVString> lvStrType = pNameSpace->MakeQualifiedTypeName(m_lvBaseDef->GetTypeID());
  if (!lvStrType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to make qualified type name for type %s in module %d %s in %s.",
           Debug(m_lvBaseDef.get()).c_str(), pNameSpace->m_nModuleID, pNameSpace->GetNameCStr(), Debug(this).c_str());
    return nullptr;
  }
  CKVString* lvStrTemplateName = GetName();
  if (!KV_CHECK_NOT_NULL(lvStrTemplateName)) return nullptr;
  std::string strPrefix;
  if (m_objModuleID.GetNameSpace() != pNameSpace) {
    const int32_t nImportIndex = pNameSpace->GetImportIndex(m_objModuleID.GetModuleIndex());
    if (!KV_CHECK(nImportIndex >= 0)) return nullptr;
    if (!pNameSpace->IsImportUsing(nImportIndex)) {
      CKVString* lvStrAlias = pNameSpace->GetImportAlias(nImportIndex);
      if (!KV_CHECK_NOT_NULL(lvStrAlias)) return nullptr;
      strPrefix = std::string(lvStrAlias->GetChars()) + ".";
    }
  }
  const std::string strText =
      strPrefix + "getTemplateRef(" + lvStrType->GetChars() + ", '" + lvStrTemplateName->GetChars() + "')";
  return GetPool()->GetString(strText.c_str());
}

KeltorValuePtr CKVTemplateRef::GetDefaultRestrictionTypeImpl(CKeltorPool* pPool) {
  return pPool ? KeltorValuePtr(pPool->GetRegisteredType<CKVObjectDef>()) : nullptr;
}

bool CKVTemplateRef::MeetsRestrictionImpl(CKeltorValue* lvRestriction) {
  if (CKVObjectDef* lvRestrictionDef = KeltorCast<CKVObjectDef>(lvRestriction))
    return lvRestrictionDef == m_lvBaseDef.get();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Called with restriction value %s of invalid type.",
         Debug(lvRestriction).c_str());
  return false;
}

int32_t CKVTemplateRef::GetHashCodeImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvBaseDef)) return -1;
  return m_objModuleID.GetModuleIndex() ^ m_nTemplateIndex ^ m_lvBaseDef->GetTypeID();
}

bool CKVTemplateRef::WriteToStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_objModuleID)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_objModuleID)");
    return false;
  }
  if (!rStream.ApplyStream(m_lvBaseDef)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_lvBaseDef)");
    return false;
  }
  if (!rStream.ApplyStream(m_nTemplateIndex)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_nTemplateIndex)");
    return false;
  }
  return true;
}

KeltorValuePtr CKVTemplateRef::ReadFromStreamImpl(CKeltorStream& rStream) {
  CModuleID objModuleID;
  KeltorPtr<CKVObjectDef> lvBaseDef;
  int32_t nTemplateIndex = -1;
  if (!rStream.ApplyStream(objModuleID)) {
    zt_LogCallFailed("pStream->ApplyStream(objModuleID)");
    return nullptr;
  }
  if (!rStream.ApplyStream(lvBaseDef)) {
    zt_LogCallFailed("pStream->ApplyStream(lvBaseDef)");
    return nullptr;
  }
  if (!rStream.ApplyStream(nTemplateIndex)) {
    zt_LogCallFailed("pStream->ApplyStream(nTemplateIndex)");
    return nullptr;
  }
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  if (!pNameSpace) return nullptr;
  KeltorPtr<CKVTemplateRef> lvTemplateRef = Create(pNameSpace->GetPool(), objModuleID, lvBaseDef.get(), nTemplateIndex);
  if (!lvTemplateRef) {
    zt_LogCreationFailed("lvTemplateRef");
    return nullptr;
  }
  if (!lvTemplateRef->GetTemplate()) {
    zt_LogIsNull("lvTemplateRef->GetTemplate()");
    return nullptr;
  }
  return lvTemplateRef;
}

KeltorValuePtr CKVTemplateRef::BuiltinQuery_resolve(const CKeltorArray& rArgs) {
  if (rArgs.GetSize() > 0)
    return CreateErrorF("Takes no arguments.  Called on %s with %d args.", Debug(this).c_str(), rArgs.GetSize());
  KeltorValuePtr lvTemplate(GetTemplate());
  if (!KV_CHECK_NOT_NULL(lvTemplate)) return nullptr;
  return lvTemplate;
}
