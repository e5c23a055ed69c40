// The table that resolves a module's library file name ("keltor-media-2_15.dll") to its
// module-items object. The extension library builds one at start, fills it with its built-in
// modules and installs it as the process list; name spaces look names up in it while the library
// runs. The list never owns the module-items objects.
//
//   auto* pList = new CModuleItemsList;
//   pList->AddBuiltInModules();
//   CModuleItemsList::SetProcessList(pList);
//   CModuleItems* pItems = CModuleItemsList::GetProcessList()->GetModuleItems("keltor-media-2_15.dll");
#pragma once

#include <atomic>
#include <string>
#include <unordered_map>

#include "virizorave/modules/CModuleItems.h"

class CModuleItemsList {
 public:
  CModuleItemsList() = default;
  // Withdraws the list when it is the process list.
  ~CModuleItemsList();
  CModuleItemsList(const CModuleItemsList&) = delete;
  CModuleItemsList& operator=(const CModuleItemsList&) = delete;

  // Refuses null and a library file name already present; the first entry stays.
  bool AddModuleItems(CModuleItems* pModuleItems);
  // Exact, case-sensitive lookup; null when absent.
  CModuleItems* GetModuleItems(const std::string& strLibraryName) const;
  void AddBuiltInModules();
  std::size_t GetCount() const { return m_mapModuleItems.size(); }

  static void SetProcessList(CModuleItemsList* pList) { ms_pProcessList.store(pList, std::memory_order_release); }
  static CModuleItemsList* GetProcessList() { return ms_pProcessList.load(std::memory_order_acquire); }

 private:
  std::unordered_map<std::string, CModuleItems*> m_mapModuleItems;
  static std::atomic<CModuleItemsList*> ms_pProcessList;
};
