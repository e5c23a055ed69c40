#include "virizorave/modules/CXMLEltParse_keltor_objectDef_replicationRule.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_replicationRule>
    CXMLEltParse_keltor_objectDef_replicationRule::REGDATA("replicationRule");

std::shared_ptr<CXMLEltParse_keltor_objectDef_replicationRule> CXMLEltParse_keltor_objectDef_replicationRule::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CBlueprintObjectDef> spBlueprint,
    CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spBlueprint)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_objectDef_replicationRule>(std::move(spParentParser),
                                                                         std::move(spBlueprint), pNameSpace);
}

std::shared_ptr<CXMLEltParse_keltor_objectDef_replicationRule> CXMLEltParse_keltor_objectDef_replicationRule::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  std::shared_ptr<CBlueprintObjectDef> spBlueprint = CXMLEltParse_keltor_objectDef::GetBlueprintOf(spParentParser);
  return Create(std::move(spParentParser), std::move(spBlueprint), pNameSpace);
}

bool CXMLEltParse_keltor_objectDef_replicationRule::HandleStart(const char** arrAttributes) {
  CKeltorXMLParser* pXMLParser = GetXMLParser();
  if (!ZT_CHECK_NOT_NULL(pXMLParser)) return false;
  m_nLine = pXMLParser->GetCurLineNumber();
  m_nColumn = pXMLParser->GetCurColumnNumber();
  if (HasMoreAttributes(arrAttributes)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Passed in attributes to <%s> which accepts no attributes.",
           GetEltName().c_str());
    return false;
  }
  return true;
}

bool CXMLEltParse_keltor_objectDef_replicationRule::HandleCharData(const char* arrCharData, int nLength) {
  if (!ZT_CHECK_HANDED_IN(arrCharData)) return false;
  if (nLength > 0) m_strCharData.append(arrCharData, static_cast<std::size_t>(nLength));
  return true;
}

bool CXMLEltParse_keltor_objectDef_replicationRule::HandleEnd() {
  if (!ZT_CHECK_NOT_NULL(m_spBlueprintObjDef)) return false;
  if (m_strCharData.empty()) return true;
  CKeltorPool* pPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  KeltorPtr<CKVString> lvStrRule = pPool->GetString(m_strCharData.c_str());
  if (!lvStrRule) {
    zt_LogCreationFailed("lvStrRule");
    return false;
  }
  // The definition reports a second rule itself; the document goes on.
  m_spBlueprintObjDef->SetReplicationRule(lvStrRule.get(), m_nLine, m_nColumn);
  return true;
}
