#include "virizorave/modules/CParseContext.h"

#include <string>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CNameSpace.h"
#include "ztcommon/ZTLog.h"

KeltorPtr<CKVString> CParseContext::GetLocationString() const {
  if (!ZT_CHECK_NOT_NULL(m_lvResourceName)) return nullptr;
  if (m_nLine < 0) return m_lvResourceName;
  std::string strText = std::string(m_lvResourceName->GetChars()) + "(" + std::to_string(m_nLine);
  if (m_nColumn >= 0) strText += ":" + std::to_string(m_nColumn);
  strText += ")";
  if (!ZT_CHECK_NOT_NULL(m_pPool)) return nullptr;
  return m_pPool->GetString(strText.c_str());
}

CKeltorValue* CParseContext::GetVariableNameSpace() const {
  if (m_lvVariableNameSpace) return m_lvVariableNameSpace.get();
  CNameSpace* pNameSpace = m_objModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pNameSpace)) return nullptr;
  // Seam: a name space keeps no variable name space of its own yet; its module value is what
  // scripts of the module see.
  return pNameSpace->GetKeltorValue();
}
