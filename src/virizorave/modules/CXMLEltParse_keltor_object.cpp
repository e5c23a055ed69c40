#include "virizorave/modules/CXMLEltParse_keltor_object.h"

#include <cstring>

#include "virizorave/modules/CKeltorXMLEltParse_WellFormed.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CXMLEltParse_PlatformFilter.h"
#include "virizorave/modules/CXMLEltParse_objectInst_object.h"
#include "virizorave/modules/CXMLEltParse_objectInst_property.h"
#include "virizorave/modules/CXMLEltParse_objectInst_proto.h"
#include "virizorave/modules/CXMLEltParse_objectInst_script.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CInstTable.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_object> CXMLEltParse_keltor_object::REGDATA("object");

std::shared_ptr<CXMLEltParse_keltor_object> CXMLEltParse_keltor_object::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_object>("object", std::move(spParentParser), pNameSpace);
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_keltor_object::HandleChildElement(
    const char* szParentName, CBlueprintObject* spBlueprint, const char* szChildName, CNameSpace* pNameSpace,
    std::shared_ptr<CXMLEltParse> spParentParser) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spBlueprint)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(szChildName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  if (!szParentName) szParentName = "";
  std::shared_ptr<CXMLEltParse> spChild;
  if (std::strcmp(szChildName, "property") == 0) {
    spChild = CXMLEltParse_objectInst_property::Create(spBlueprint, std::move(spParentParser), pNameSpace);
  } else if (std::strcmp(szChildName, "object") == 0) {
    spChild = CXMLEltParse_objectInst_object::Create(spBlueprint, std::move(spParentParser), pNameSpace);
  } else if (std::strcmp(szChildName, "proto") == 0) {
    spChild = CXMLEltParse_objectInst_proto::Create(spBlueprint, std::move(spParentParser));
  } else if (std::strcmp(szChildName, "script") == 0) {
    spChild = CXMLEltParse_objectInst_script::Create(spBlueprint, std::move(spParentParser), pNameSpace);
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not a valid child of <%s>", szChildName, szParentName);
    return nullptr;
  }
  if (!spChild) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create child parser for <%s> in <%s>", szChildName,
           szParentName);
  }
  return spChild;
}

bool CXMLEltParse_keltor_object::HandleStart(const char** arrAttributes) {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  KeltorPtr<CKVString> lvStrName;
  KeltorPtr<CKVString> lvStrType;
  KeltorPtr<CKVString> lvStrID;
  CZTString strPlatform;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "name", lvStrName)) continue;
    if (MatchAttr_String(arrAttributes, "type", lvStrType)) continue;
    if (MatchAttr_String(arrAttributes, "id", lvStrID)) continue;
    if (MatchAttr_String(arrAttributes, "platform", strPlatform)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  for (const auto& [lvStr, szAttr] : {std::pair{&lvStrName, "name"}, std::pair{&lvStrType, "type"}}) {
    if (!*lvStr) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), szAttr);
      return false;
    }
  }
  bool bAdmitted = true;
  if (!XMLPlatformFilterAdmits(*this, strPlatform, bAdmitted)) return false;
  if (!bAdmitted) {
    m_bPlatformExcluded = true;
    return true;
  }
  m_spBlueprint = CBlueprintObject::Create(GetPool(), GetResourceName(), lvStrType.get(),
                                           CBlueprintObject::NAME_MODULE_OBJECT, lvStrName.get(), lvStrID.get(),
                                           CBlueprintObject::CONSTRUCT_NONE, nullptr, 1, 1,
                                           CBlueprintObject::OVERRIDE_DEFAULT);
  if (!m_spBlueprint) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a new object blueprint for namespace %d %s",
           pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}

bool CXMLEltParse_keltor_object::HandleEnd() {
  if (m_bPlatformExcluded) return true;
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  const std::shared_ptr<CInstTable>& spInstTable = pNameSpace->GetInstTable();
  if (!ZT_CHECK_NOT_NULL(spInstTable)) return false;
  if (!spInstTable->AddInstBlueprint(GetResourceName(), m_spBlueprint.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add instantiation named '%s' to name space %d %s",
           CKVString::CStr(m_spBlueprint->GetName()), pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_keltor_object::HandleChildElement(const char* szName) {
  if (m_bPlatformExcluded) return CXMLEltParse_keltor_object_dummy_child::Create(shared_from_this(), szName);
  return HandleChildElement(GetEltName().c_str(), m_spBlueprint.get(), szName, GetNameSpace(), shared_from_this());
}
