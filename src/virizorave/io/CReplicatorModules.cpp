#include "virizorave/io/CReplicatorModules.h"

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CNameSpace.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

bool CReplicatorModules::AddLocalModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  m_setLocalModules.insert(pNameSpace);
  return true;
}

bool CReplicatorModules::RemoveLocalModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  if (m_setLocalModules.erase(pNameSpace) == 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, KV_PTR_FMT " - Didn't have module '%s' to remove.", KV_PTR_ARG(this),
           pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}
