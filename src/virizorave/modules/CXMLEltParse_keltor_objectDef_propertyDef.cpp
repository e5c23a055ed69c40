#include "virizorave/modules/CXMLEltParse_keltor_objectDef_propertyDef.h"

#include <cstring>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CXMLEltParse_script_object.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/values/CKVScriptSource.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_propertyDef>
    CXMLEltParse_keltor_objectDef_propertyDef::REGDATA("propertyDef");

CXMLEltParse_keltor_objectDef_propertyDef::CXMLEltParse_keltor_objectDef_propertyDef(
    std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CBlueprintObjectDef> spBlueprint,
    CNameSpace* pNameSpace)
    : CXMLEltParse("propertyDef", std::move(spParentParser), pNameSpace), m_spBlueprint(std::move(spBlueprint)) {}

CXMLEltParse_keltor_objectDef_propertyDef::~CXMLEltParse_keltor_objectDef_propertyDef() = default;

std::shared_ptr<CXMLEltParse_keltor_objectDef_propertyDef> CXMLEltParse_keltor_objectDef_propertyDef::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CBlueprintObjectDef> spBlueprint,
    CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spBlueprint)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_objectDef_propertyDef>(std::move(spParentParser),
                                                                     std::move(spBlueprint), pNameSpace);
}

std::shared_ptr<CXMLEltParse_keltor_objectDef_propertyDef> CXMLEltParse_keltor_objectDef_propertyDef::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  std::shared_ptr<CBlueprintObjectDef> spBlueprint = CXMLEltParse_keltor_objectDef::GetBlueprintOf(spParentParser);
  return Create(std::move(spParentParser), std::move(spBlueprint), pNameSpace);
}

void CXMLEltParse_keltor_objectDef_propertyDef::LogValueConflict(const char* szMessage) const {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, szMessage, CKVString::CStr(m_kvName.get()),
         CKVString::CStr(m_spBlueprint ? m_spBlueprint->GetTypeName() : nullptr));
}

bool CXMLEltParse_keltor_objectDef_propertyDef::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  if (!ZT_CHECK_NOT_NULL_AS(GetNameSpace(), "m_pNameSpace")) return false;
  CKeltorXMLParser* pXMLParser = GetXMLParser();
  if (!ZT_CHECK_NOT_NULL(pXMLParser)) return false;
  if (!ZT_CHECK_HANDED_IN(arrAttributes)) return false;
  m_nLine = pXMLParser->GetCurLineNumber();
  m_nColumn = pXMLParser->GetCurColumnNumber();
  m_kvName = nullptr;
  m_bHasValueAttr = false;
  KeltorPtr<CKVString> kvType, kvRestriction, kvKey, kvDesc, kvFrom;
  bool bVariable = false;
  bool bStoresChildren = false;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "name", m_kvName)) continue;
    if (MatchAttr_String(arrAttributes, "type", kvType)) continue;
    if (MatchAttr_String(arrAttributes, "restriction", kvRestriction)) continue;
    if (MatchAttr_BoolDefaultFalse(arrAttributes, "variable", bVariable)) {
      if (!bVariable) return false;
      continue;
    }
    if (MatchAttr_BoolDefaultFalse(arrAttributes, "storesChildren", bStoresChildren)) {
      if (!bStoresChildren) return false;
      continue;
    }
    if (MatchAttr_String(arrAttributes, "key", kvKey)) continue;
    if (MatchAttr_String(arrAttributes, "desc", kvDesc)) continue;
    if (MatchAttr(arrAttributes, "value") || MatchAttr(arrAttributes, "default")) {
      if (m_bHasValueAttr || kvFrom) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s attribute is not valid with other value attributes for element <%s>",
               arrAttributes[0], GetEltName().c_str());
        return false;
      }
      MatchAttr_String(arrAttributes, arrAttributes[0], m_kvValue);
      m_bHasValueAttr = true;
      continue;
    }
    if (MatchAttr(arrAttributes, "from")) {
      if (m_bHasValueAttr) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s attribute is not valid with other value attributes for element <%s>",
               arrAttributes[0], GetEltName().c_str());
        return false;
      }
      MatchAttr_String(arrAttributes, "from", kvFrom);
      continue;
    }
    return RefuseUnknownAttribute(arrAttributes);
  }
  if (!m_kvName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "name");
    return false;
  }
  auto spPropDef = CBlueprintPropertyDef::Create(GetResourceName(), m_kvName.get(), kvType.get(), kvRestriction.get(),
                                                 bVariable, bStoresChildren, kvKey.get(), kvDesc.get());
  if (!spPropDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a new property def blueprint for object def '%s'",
           CKVString::CStr(m_spBlueprint->GetTypeName()));
    return false;
  }
  if (!m_spBlueprint->AddPropertyDef(spPropDef)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add property def blueprint %s to object def '%s'",
           m_kvName->CStr(), CKVString::CStr(m_spBlueprint->GetTypeName()));
    return false;
  }
  if (kvFrom) {
    m_kvScriptSource = CKVScriptSource::Create(GetPool());
    if (!ZT_CHECK_NOT_NULL(m_kvScriptSource)) return false;
    if (!ZT_CHECK(m_kvScriptSource->AddString(kvFrom.get()))) return false;
  }
  m_bAttrGivesValue = m_bHasValueAttr || m_kvScriptSource;
  return true;
}

bool CXMLEltParse_keltor_objectDef_propertyDef::HandleCharData(const char* arrCharData, int nLength) {
  if (!ZT_CHECK_HANDED_IN(arrCharData)) return false;
  if (m_bAttrGivesValue) {
    LogValueConflict(
        "Got character data value for propertyDef '%s' that had an attribute giving a value in objectDef of type '%s'");
    return false;
  }
  if (nLength > 0) m_strCharData.append(arrCharData, static_cast<std::size_t>(nLength));
  return true;
}

bool CXMLEltParse_keltor_objectDef_propertyDef::ProcessCharData() {
  if (m_strCharData.empty()) return true;
  if (m_bAttrGivesValue) {
    LogValueConflict(
        "Got character data value for propertyDef '%s' that had an attribute giving a value in objectDef of type '%s'");
    return false;
  }
  CKeltorPool* pPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  if (!m_kvScriptSource) m_kvScriptSource = CKVScriptSource::Create(pPool);
  if (!ZT_CHECK_NOT_NULL(m_kvScriptSource)) return false;
  KeltorPtr<CKVString> kvString = pPool->GetString(m_strCharData.c_str());
  if (!ZT_CHECK_NOT_NULL(kvString)) return false;
  if (!m_kvScriptSource->AddString(kvString.get())) {
    zt_LogCallFailed("m_kvScriptSource->AddString(kvString.get())");
    return false;
  }
  m_strCharData.clear();
  return true;
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_keltor_objectDef_propertyDef::HandleChildElement(const char* szName) {
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return nullptr;
  if (!ZT_CHECK_NOT_NULL_AS(GetNameSpace(), "m_pNameSpace")) return nullptr;
  if (!ZT_CHECK_HANDED_IN(szName)) return nullptr;
  if (!ProcessCharData()) {
    zt_LogCallFailed("ProcessCharData()");
    return nullptr;
  }
  if (m_bAttrGivesValue) {
    LogValueConflict(
        "Got child element for propertyDef '%s' that had an attribute giving a value in objectDef of type '%s'");
    return nullptr;
  }
  if (!m_kvScriptSource) m_kvScriptSource = CKVScriptSource::Create(GetPool());
  if (!ZT_CHECK_NOT_NULL(m_kvScriptSource)) return nullptr;
  if (std::strcmp(szName, "object") == 0) {
    std::shared_ptr<CXMLEltParse> spChild =
        CXMLEltParse_script_object::Create(m_kvScriptSource.get(), shared_from_this(), GetNameSpace());
    if (!spChild) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create child parser for <%s> in <%s>", szName,
             GetEltName().c_str());
    }
    return spChild;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not a valid child of <%s>", szName, GetEltName().c_str());
  return nullptr;
}

bool CXMLEltParse_keltor_objectDef_propertyDef::HandleEnd() {
  if (!ProcessCharData()) {
    zt_LogCallFailed("ProcessCharData()");
    return false;
  }
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  CBlueprintObject* spObjectBlueprint = m_spBlueprint->GetDefaultObject(GetPool());
  if (!ZT_CHECK_NOT_NULL(spObjectBlueprint)) return false;
  if (!m_bHasValueAttr && !m_kvScriptSource) return true;
  if (m_kvScriptSource && !m_kvScriptSource->Finalize()) {
    zt_LogCallFailed("m_kvScriptSource->Finalize()");
    return false;
  }
  auto spProperty = std::make_shared<CBlueprintProperty>(
      GetResourceName(), m_kvName.get(),
      m_bHasValueAttr ? CBlueprintProperty::KIND_VALUE : CBlueprintProperty::KIND_QUERY, m_kvValue.get(),
      m_kvScriptSource.get(), m_nLine, m_nColumn);
  if (!spObjectBlueprint->AddProperty(spProperty)) {
    LogValueConflict("Failed to add default property blueprint for property '%s' in objectDef of type '%s'");
    return false;
  }
  return true;
}
