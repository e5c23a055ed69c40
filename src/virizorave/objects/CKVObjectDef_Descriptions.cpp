// The definition's defaults as a description: made from the default object blueprint, applied to
// each new object and read for default values.
#include <utility>
#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVPropListForDef.h"
#include "virizorave/objects/CZTObject.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// Definitions know their module by number only; the loaded module of that number.
CModuleID FindLoadedModule(CKeltorPool* pPool, int32_t nModuleID) {
  std::vector<CNameSpace*> listModules;
  if (CModuleManager* pModuleManager = pPool ? pPool->GetModuleManager() : nullptr)
    pModuleManager->GetLoadedModules(listModules);
  for (CNameSpace* pNameSpace : listModules)
    if (pNameSpace && pNameSpace->m_nModuleID == nModuleID) return CModuleID(pNameSpace);
  return CModuleID();
}

}  // namespace

CKVObjectDesc* CKVObjectDef::GetDefaultDesc() const { return KeltorCast<CKVObjectDesc>(m_lvDefaultDesc.get()); }

bool CKVObjectDef::ProcessDefaultDesc() {
  CBlueprintObject* lvDefaultObject = m_spBlueprint ? m_spBlueprint->GetHeldDefaultObject() : nullptr;
  if (!lvDefaultObject) return true;
  KeltorPtr<CKVObjectDesc> lvDefaultDesc =
      CKVObjectDesc::Create(GetPool(), this, FindLoadedModule(GetPool(), m_nModuleID),
                            CKVObjectDesc::ORIGIN_DEFINITION, CBlueprintObject::OVERRIDE_DEFAULT);
  if (!lvDefaultDesc) {
    LogCheck("Creation of %s failed in %s", "lvDefaultDesc");
    return false;
  }
  // Seam: the module value of the definition's name space is handed in here as the variable
  // name space, once name spaces have one; the description falls back to its stand-in meanwhile.
  if (!lvDefaultDesc->Process(lvDefaultObject, nullptr)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to process default description in %s", ToSafeDebugCStr());
    return false;
  }
  m_lvDefaultDesc = std::move(lvDefaultDesc);
  return true;
}

bool CKVObjectDef::PopulateFromDefaultDesc(CZTObject* lvObject) {
  CKVObjectDesc* lvDefaultDesc = GetDefaultDesc();
  if (!lvDefaultDesc) return true;
  CKeltorPool* pPool = GetPool();
  // Seam: the scope's parent is the module value of the definition's name space, once name spaces
  // have one; its prototype, the pool's builtins name space, stands in meanwhile.
  KeltorPtr<CKVPropListForDef> lvVarNameSpace = CKVPropListForDef::Create(pPool, pPool->GetBuiltinsNameSpace());
  if (!lvVarNameSpace) {
    LogCheck("Creation of %s failed in %s", "lvVarNameSpace");
    return false;
  }
  if (!lvVarNameSpace->AddPropValueImpl(pPool->GetPropNameDef(), lvObject)) {
    LogCheck("Call %s failed in %s", "lvVarNameSpace->AddPropValue(GetPropNameDef(), lvObject)");
    return false;
  }
  return lvDefaultDesc->PopulateObject(lvObject, lvVarNameSpace.get(), nullptr);
}
