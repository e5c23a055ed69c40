#include "virizorave/modules/CXMLEltParse_objectInst_property.h"

#include <cstring>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKeltorXMLEltParse_WellFormed.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CXMLEltParse_PlatformFilter.h"
#include "virizorave/modules/CXMLEltParse_script_object.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/values/CKVScriptSource.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_objectInst_property::CXMLEltParse_objectInst_property(CBlueprintObject* spBlueprint,
                                                                   std::shared_ptr<CXMLEltParse> spParentParser,
                                                                   CNameSpace* pNameSpace)
    : CXMLEltParse("property", std::move(spParentParser), pNameSpace), m_spBlueprint(spBlueprint) {}

CXMLEltParse_objectInst_property::~CXMLEltParse_objectInst_property() = default;

std::shared_ptr<CXMLEltParse_objectInst_property> CXMLEltParse_objectInst_property::Create(
    CBlueprintObject* spBlueprint, std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spBlueprint)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_objectInst_property>(spBlueprint, std::move(spParentParser), pNameSpace);
}

void CXMLEltParse_objectInst_property::LogValueConflict(const char* szMessage) const {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, szMessage, CKVString::CStr(m_lvStrName.get()),
         CKVString::CStr(m_spBlueprint->GetName()), CKVString::CStr(m_spBlueprint->GetTypeName()));
}

bool CXMLEltParse_objectInst_property::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  if (!ZT_CHECK_NOT_NULL_AS(GetNameSpace(), "m_pNameSpace")) return false;
  CKeltorXMLParser* pXMLParser = GetXMLParser();
  if (!ZT_CHECK_NOT_NULL(pXMLParser)) return false;
  if (!ZT_CHECK_HANDED_IN(arrAttributes)) return false;
  m_nLine = pXMLParser->GetCurLineNumber();
  m_nColumn = pXMLParser->GetCurColumnNumber();
  m_lvStrName = nullptr;
  m_lvStrValue = nullptr;
  m_eValueKind = CBlueprintProperty::KIND_QUERY;
  KeltorPtr<CKVString> lvStrQueryExpr;
  CZTString strPlatform;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "name", m_lvStrName)) continue;
    const bool bValue = MatchAttr(arrAttributes, "value");
    if (bValue || MatchAttr(arrAttributes, "ref")) {
      MatchAttr_String(arrAttributes, arrAttributes[0], m_lvStrValue);
      if (m_eValueKind != CBlueprintProperty::KIND_QUERY || lvStrQueryExpr) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s attribute is not valid with other value attributes for element <%s>",
               arrAttributes[0], GetEltName().c_str());
        return false;
      }
      m_eValueKind = bValue ? CBlueprintProperty::KIND_VALUE : CBlueprintProperty::KIND_REFERENCE;
      continue;
    }
    if (MatchAttr_String(arrAttributes, "from", lvStrQueryExpr)) {
      if (m_eValueKind != CBlueprintProperty::KIND_QUERY) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s attribute is not valid with other value attributes for element <%s>",
               "from", GetEltName().c_str());
        return false;
      }
      continue;
    }
    if (MatchAttr_String(arrAttributes, "platform", strPlatform)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  // The filter comes before the name check: a property for another platform may lack its name.
  bool bAdmitted = true;
  if (!XMLPlatformFilterAdmits(*this, strPlatform, bAdmitted)) return false;
  if (!bAdmitted) {
    m_bSkipped = true;
    return true;
  }
  if (!m_lvStrName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "name");
    return false;
  }
  if (lvStrQueryExpr) {
    m_lvScriptSource = CKVScriptSource::Create(GetPool());
    if (!m_lvScriptSource) {
      zt_LogCreationFailed("m_lvScriptSource");
      return false;
    }
    if (!m_lvScriptSource->AddString(lvStrQueryExpr.get())) {
      zt_LogCallFailed("m_lvScriptSource->AddString(lvStrQueryExpr.get())");
      return false;
    }
  }
  m_bValueGivenByAttr = m_eValueKind != CBlueprintProperty::KIND_QUERY || m_lvScriptSource;
  return true;
}

bool CXMLEltParse_objectInst_property::HandleCharData(const char* arrCharData, int nLength) {
  if (m_bSkipped) return true;
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  if (!ZT_CHECK_HANDED_IN(arrCharData)) return false;
  if (m_bValueGivenByAttr) {
    LogValueConflict(
        "Got character data value for property '%s' that had an attribute giving a value in object named '%s' of "
        "type '%s'");
    return false;
  }
  if (nLength > 0) m_strCharData.append(arrCharData, static_cast<std::size_t>(nLength));
  return true;
}

bool CXMLEltParse_objectInst_property::ProcessCharData() {
  if (m_strCharData.empty()) return true;
  if (m_bValueGivenByAttr) {
    LogValueConflict(
        "Got character data value for property '%s' that had an attribute giving a value in object named '%s' of "
        "type '%s'");
    return false;
  }
  CKeltorPool* pPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  if (!m_lvScriptSource) {
    m_lvScriptSource = CKVScriptSource::Create(pPool);
    if (!m_lvScriptSource) {
      zt_LogCreationFailed("m_lvScriptSource");
      return false;
    }
  }
  KeltorPtr<CKVString> lvString = pPool->GetString(m_strCharData.c_str());
  if (!lvString) {
    zt_LogCreationFailed("lvString");
    return false;
  }
  if (!m_lvScriptSource->AddString(lvString.get())) {
    zt_LogCallFailed("m_lvScriptSource->AddString(lvString.get())");
    return false;
  }
  m_strCharData.clear();
  return true;
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_objectInst_property::HandleChildElement(const char* szName) {
  if (m_bSkipped) return CXMLEltParse_keltor_object_dummy_child::Create(shared_from_this(), szName);
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return nullptr;
  if (!ZT_CHECK_NOT_NULL_AS(GetNameSpace(), "m_pNameSpace")) return nullptr;
  if (!ZT_CHECK_HANDED_IN(szName)) return nullptr;
  // Text before the child becomes its own piece, in front of the child's blueprint.
  if (!ProcessCharData()) {
    zt_LogCallFailed("ProcessCharData()");
    return nullptr;
  }
  if (m_bValueGivenByAttr) {
    LogValueConflict(
        "Got child element for property '%s' that had an attribute giving a value in object named '%s' of type '%s'");
    return nullptr;
  }
  if (!m_lvScriptSource) {
    m_lvScriptSource = CKVScriptSource::Create(GetPool());
    if (!m_lvScriptSource) {
      zt_LogCreationFailed("m_lvScriptSource");
      return nullptr;
    }
  }
  if (std::strcmp(szName, "object") == 0) {
    std::shared_ptr<CXMLEltParse> spChild =
        CXMLEltParse_script_object::Create(m_lvScriptSource.get(), shared_from_this(), GetNameSpace());
    if (!spChild) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create child parser for <%s> in <%s>", szName,
             GetEltName().c_str());
    }
    return spChild;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not a valid child of <%s>", szName, GetEltName().c_str());
  return nullptr;
}

bool CXMLEltParse_objectInst_property::HandleEnd() {
  if (m_bSkipped) return true;
  if (!ProcessCharData()) {
    zt_LogCallFailed("ProcessCharData()");
    return false;
  }
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  if (m_eValueKind == CBlueprintProperty::KIND_QUERY && !m_lvScriptSource) {
    LogValueConflict("Got no value for property '%s' in object named '%s' of type '%s'");
    return false;
  }
  if (m_lvScriptSource && !m_lvScriptSource->Finalize()) {
    zt_LogCallFailed("m_lvScriptSource->Finalize()");
    return false;
  }
  auto spProperty = std::make_shared<CBlueprintProperty>(GetResourceName(), m_lvStrName.get(), m_eValueKind,
                                                         m_lvStrValue.get(), m_lvScriptSource.get(), m_nLine,
                                                         m_nColumn);
  if (!m_spBlueprint->AddProperty(spProperty)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add property blueprint %s to object named '%s' of type '%s'",
           CKVString::CStr(m_lvStrName.get()), CKVString::CStr(m_spBlueprint->GetName()),
           CKVString::CStr(m_spBlueprint->GetTypeName()));
    return false;
  }
  return true;
}
