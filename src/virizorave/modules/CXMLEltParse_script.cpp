#include "virizorave/modules/CXMLEltParse_script.h"

#include <cstring>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CXMLEltParse_script_object.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/values/CKVScriptSource.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_script::CXMLEltParse_script(std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace)
    : CXMLEltParse("script", std::move(spParentParser), pNameSpace) {}

CXMLEltParse_script::~CXMLEltParse_script() = default;

bool CXMLEltParse_script::HandleStart(const char** arrAttributes) {
  CKeltorXMLParser* pXMLParser = GetXMLParser();
  if (!ZT_CHECK_NOT_NULL(pXMLParser)) return false;
  m_nLine = pXMLParser->GetCurLineNumber();
  m_nColumn = pXMLParser->GetCurColumnNumber();
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "type", m_lvStrType)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  if (!m_lvStrType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "type");
    return false;
  }
  m_lvScriptSource = CKVScriptSource::Create(GetPool());
  if (!m_lvScriptSource) {
    zt_LogCreationFailed("m_lvScriptSource");
    return false;
  }
  return true;
}

bool CXMLEltParse_script::HandleCharData(const char* arrCharData, int nLength) {
  if (!ZT_CHECK_HANDED_IN(arrCharData)) return false;
  if (nLength > 0) m_strCharData.append(arrCharData, static_cast<std::size_t>(nLength));
  return true;
}

bool CXMLEltParse_script::ProcessCharData() {
  if (m_strCharData.empty()) return true;
  CKeltorPool* pPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  if (!ZT_CHECK_NOT_NULL(m_lvScriptSource)) return false;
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

std::shared_ptr<CXMLEltParse> CXMLEltParse_script::HandleChildElement(const char* szName) {
  if (!ZT_CHECK_NOT_NULL(m_lvScriptSource)) return nullptr;
  if (!ProcessCharData()) {
    zt_LogCallFailed("ProcessCharData()");
    return nullptr;
  }
  if (!ZT_CHECK_HANDED_IN(szName)) return nullptr;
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

bool CXMLEltParse_script::HandleEnd() {
  if (!ProcessCharData()) {
    zt_LogCallFailed("ProcessCharData()");
    return false;
  }
  if (!ZT_CHECK_NOT_NULL(m_lvScriptSource)) return false;
  if (!m_lvScriptSource->Finalize()) {
    zt_LogCallFailed("m_lvScriptSource->Finalize()");
    return false;
  }
  auto spScriptBlueprint = std::make_shared<CBlueprintScript>(m_lvStrType.get(), m_lvScriptSource.get(),
                                                              GetResourceName(), m_nLine, m_nColumn);
  if (!AddScriptBlueprint(spScriptBlueprint)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add script blueprint of type %s",
           CKVString::CStr(m_lvStrType.get()));
    return false;
  }
  return true;
}
