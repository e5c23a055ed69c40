#include "virizorave/modules/CModuleItemsList.h"

#include "virizorave/modules/CModuleItemsBuiltIn.h"
#include "ztcommon/ZTLogSources.h"

std::atomic<CModuleItemsList*> CModuleItemsList::ms_pProcessList{nullptr};

CModuleItemsList::~CModuleItemsList() {
  CModuleItemsList* pExpected = this;
  ms_pProcessList.compare_exchange_strong(pExpected, nullptr);
}

bool CModuleItemsList::AddModuleItems(CModuleItems* pModuleItems) {
  if (!ZT_CHECK_HANDED_IN(pModuleItems)) return false;
  const CZTString strName = pModuleItems->GetLibraryName();
  auto [it, bInserted] = m_mapModuleItems.emplace(strName.ToStd(), pModuleItems);
  if (!bInserted) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "List already had a module items object with DLL name '%s'",
           strName.c_str());
    return false;
  }
  return true;
}

CModuleItems* CModuleItemsList::GetModuleItems(const std::string& strLibraryName) const {
  auto it = m_mapModuleItems.find(strLibraryName);
  return it == m_mapModuleItems.end() ? nullptr : it->second;
}

void CModuleItemsList::AddBuiltInModules() {
  // The order is the engine library's module order; single refusals are logged by AddModuleItems.
  AddModuleItems(&CMRZTScript::GetInstance());
  AddModuleItems(&CMRZTJavaScript::GetInstance());
  AddModuleItems(&CMRMedia::GetInstance());
  AddModuleItems(&CMRZTEvent::GetInstance());
  AddModuleItems(&CMRWorld_3D::GetInstance());
  AddModuleItems(&CMRUI::GetInstance());
  AddModuleItems(&CMRZTGame::GetInstance());
  AddModuleItems(&CMRZTUIChart::GetInstance());
  AddModuleItems(&CMRMediaCollada::GetInstance());
}
