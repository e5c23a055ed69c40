#include "virizorave/modules/CXMLEltParse_objectInst_object.h"

#include <cstdint>

#include "virizorave/modules/CKeltorXMLEltParse_WellFormed.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CXMLEltParse_PlatformFilter.h"
#include "virizorave/modules/CXMLEltParse_keltor_object.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_objectInst_object::CXMLEltParse_objectInst_object(CBlueprintObject* spBlueprint,
                                                               std::shared_ptr<CXMLEltParse> spParentParser,
                                                               CNameSpace* pNameSpace)
    : CXMLEltParse("object", std::move(spParentParser), pNameSpace), m_spBlueprint(spBlueprint) {}

CXMLEltParse_objectInst_object::~CXMLEltParse_objectInst_object() = default;

std::shared_ptr<CXMLEltParse_objectInst_object> CXMLEltParse_objectInst_object::Create(
    CBlueprintObject* spBlueprint, std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spBlueprint)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_objectInst_object>(spBlueprint, std::move(spParentParser), pNameSpace);
}

bool CXMLEltParse_objectInst_object::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  KeltorPtr<CKVString> lvStrType;
  KeltorPtr<CKVString> lvStrName;
  KeltorPtr<CKVString> lvStrID;
  CZTString strPlatform;
  KeltorPtr<CKVString> lvStrConstruct;
  int32_t eConstruct = CBlueprintObject::CONSTRUCT_NONE;
  int32_t eOverride = CBlueprintObject::OVERRIDE_DEFAULT;
  static constexpr const char* kConstructAttrs[] = {"tiedTo", "existsWhile", "subTypeFrom"};
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "type", lvStrType)) continue;
    if (MatchAttr_String(arrAttributes, "name", lvStrName)) continue;
    if (MatchAttr_String(arrAttributes, "id", lvStrID)) continue;
    if (MatchAttr_String(arrAttributes, "platform", strPlatform)) continue;
    int32_t eMatched = CBlueprintObject::CONSTRUCT_NONE;
    for (int32_t i = 0; i < 3 && eMatched == CBlueprintObject::CONSTRUCT_NONE; ++i) {
      if (MatchAttr(arrAttributes, kConstructAttrs[i])) eMatched = i + 1;
    }
    if (eMatched != CBlueprintObject::CONSTRUCT_NONE) {
      if (eConstruct != CBlueprintObject::CONSTRUCT_NONE) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
               "Got second construct attribute '%s' for element <%s>.  Must have at most one of '%s', '%s', and '%s'",
               arrAttributes[0], GetEltName().c_str(), kConstructAttrs[0], kConstructAttrs[1], kConstructAttrs[2]);
        return false;
      }
      MatchAttr_String(arrAttributes, arrAttributes[0], lvStrConstruct);
      eConstruct = eMatched;
      continue;
    }
    if (MatchAttr(arrAttributes, "overrideBehavior")) {
      if (MatchAttrValue(arrAttributes, "default")) {
        eOverride = CBlueprintObject::OVERRIDE_DEFAULT;
      } else if (MatchAttrValue(arrAttributes, "replace")) {
        eOverride = CBlueprintObject::OVERRIDE_REPLACE;
      } else if (MatchAttrValue(arrAttributes, "extend")) {
        eOverride = CBlueprintObject::OVERRIDE_EXTEND;
      } else {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Got invalid value '%s' for attribute '%s' in <%s>", arrAttributes[1],
               arrAttributes[0], GetEltName().c_str());
        return false;
      }
      continue;
    }
    return RefuseUnknownAttribute(arrAttributes);
  }
  if (!lvStrType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "type");
    return false;
  }
  if (!lvStrName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'", GetEltName().c_str(), "name");
    return false;
  }
  CKeltorXMLParser* pXMLParser = GetXMLParser();
  if (!ZT_CHECK_NOT_NULL(pXMLParser)) return false;
  const int32_t nLine = pXMLParser->GetCurLineNumber();
  const int32_t nColumn = pXMLParser->GetCurColumnNumber();
  bool bAdmitted = true;
  if (!XMLPlatformFilterAdmits(*this, strPlatform, bAdmitted)) return false;
  if (!bAdmitted) {
    m_bSkipped = true;
    return true;
  }
  m_spSubObjectBlueprint = CBlueprintObject::Create(GetPool(), GetResourceName(), lvStrType.get(),
                                                    CBlueprintObject::NAME_PARENT_PROPERTY, lvStrName.get(),
                                                    lvStrID.get(), eConstruct, lvStrConstruct.get(), nLine, nColumn,
                                                    eOverride);
  if (!m_spSubObjectBlueprint) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a new object blueprint.");
    return false;
  }
  return true;
}

bool CXMLEltParse_objectInst_object::HandleEnd() {
  if (m_bSkipped) return true;
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  if (!ZT_CHECK_NOT_NULL(m_spSubObjectBlueprint)) return false;
  if (!m_spBlueprint->AddSubObject(m_spSubObjectBlueprint.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add sub object blueprint.");
    return false;
  }
  return true;
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_objectInst_object::HandleChildElement(const char* szName) {
  if (m_bSkipped) return CXMLEltParse_keltor_object_dummy_child::Create(shared_from_this(), szName);
  return CXMLEltParse_keltor_object::HandleChildElement(GetEltName().c_str(), m_spSubObjectBlueprint.get(), szName,
                                                        GetNameSpace(), shared_from_this());
}
