#include "virizorave/core/CKeltorInterface.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "virizorave/core/KeltorValueInterfaces.h"
#include "ztcommon/ZTLogSources.h"

CKeltorInterface::~CKeltorInterface() {
  // Chains are short (one link per kind a type implements).
  delete m_pNext;
}

namespace {

struct RegistrarTable {
  std::mutex mutex;
  std::map<std::string, CKeltorInterface::CRegData*> mapByName;
  std::vector<CKeltorInterface::CRegData*> vecByID;
  std::deque<int32_t> queFreeIDs;
};

constexpr std::size_t kInitialIDSlots = 32;

RegistrarTable& GetRegistrarTable() {
  static RegistrarTable* s_pTable = [] {  // outlives every static destructor
    auto* pTable = new RegistrarTable();
    pTable->vecByID.reserve(kInitialIDSlots);
    return pTable;
  }();
  return *s_pTable;
}

}  // namespace

bool CKeltorInterface::CRegistrar::RegisterInterface(CRegData* lpObjData) {
  if (!ZT_CHECK_HANDED_IN(lpObjData)) return false;
  RegistrarTable& rTable = GetRegistrarTable();
  std::lock_guard lock(rTable.mutex);
  const std::string strName = lpObjData->m_szName ? lpObjData->m_szName : "";
  if (rTable.mapByName.count(strName)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had interface named '%s'.", strName.c_str());
    return false;
  }
  int32_t nID;
  if (!rTable.queFreeIDs.empty()) {
    nID = rTable.queFreeIDs.front();
    rTable.queFreeIDs.pop_front();
    rTable.vecByID[static_cast<std::size_t>(nID)] = lpObjData;
  } else {
    nID = static_cast<int32_t>(rTable.vecByID.size());
    rTable.vecByID.push_back(lpObjData);
  }
  rTable.mapByName[strName] = lpObjData;
  lpObjData->m_nID = nID;
  return true;
}

bool CKeltorInterface::CRegistrar::UnregisterInterface(CRegData* lpObjData) {
  if (!ZT_CHECK_HANDED_IN(lpObjData)) return false;
  RegistrarTable& rTable = GetRegistrarTable();
  std::lock_guard lock(rTable.mutex);
  const char* szName = lpObjData->m_szName ? lpObjData->m_szName : "";
  auto itName = rTable.mapByName.find(szName);
  if (itName == rTable.mapByName.end() || itName->second != lpObjData)
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had no reg data for name '%s'.", szName);
  else
    rTable.mapByName.erase(itName);
  const int32_t nID = lpObjData->m_nID;
  if (nID < 0 || static_cast<std::size_t>(nID) >= rTable.vecByID.size() ||
      rTable.vecByID[static_cast<std::size_t>(nID)] != lpObjData) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had no reg data for ID %d with name'%s'.", nID, szName);
  } else {
    rTable.vecByID[static_cast<std::size_t>(nID)] = nullptr;
    rTable.queFreeIDs.push_back(nID);
  }
  lpObjData->m_nID = -1;
  return true;
}

CKeltorInterface::CRegData::~CRegData() {
  if (m_nID >= 0) CRegistrar::UnregisterInterface(this);
}

bool CKeltorInterface::CRegistrar::IsIDInUse(int32_t nID) {
  return GetRegData(nID) != nullptr;
}

const CKeltorInterface::CRegData* CKeltorInterface::CRegistrar::GetRegData(int32_t nID) {
  RegistrarTable& rTable = GetRegistrarTable();
  std::lock_guard lock(rTable.mutex);
  if (nID < 0 || static_cast<std::size_t>(nID) >= rTable.vecByID.size()) return nullptr;
  return rTable.vecByID[static_cast<std::size_t>(nID)];
}

const CKeltorInterface::CRegData* CKeltorInterface::CRegistrar::FindByName(const char* szName) {
  if (!szName) return nullptr;
  RegistrarTable& rTable = GetRegistrarTable();
  std::lock_guard lock(rTable.mutex);
  auto it = rTable.mapByName.find(szName);
  return it == rTable.mapByName.end() ? nullptr : it->second;
}

#define KELTOR_VALUE_INTERFACE_KIND(Kind, szName)        \
  CKeltorInterface::CRegData& Kind::GetStaticRegData() { \
    static CKeltorInterface::CRegData s_regData(szName); \
    return s_regData;                                    \
  }
#include "virizorave/core/KeltorValueInterfaceKinds.h"
#undef KELTOR_VALUE_INTERFACE_KIND

namespace {

struct ValueInterfaceKind {
  CKeltorInterface::CRegData& (*pfGetRegData)();
  const char* szRegisterCall;  // the call's text in a failure report
};

constexpr ValueInterfaceKind s_arrValueInterfaceKinds[] = {
#define KELTOR_VALUE_INTERFACE_KIND(Kind, szName) \
  {&Kind::GetStaticRegData, "CKeltorInterface::CRegistrar::RegisterInterface(&" #Kind "::GetStaticRegData())"},
#include "virizorave/core/KeltorValueInterfaceKinds.h"
#undef KELTOR_VALUE_INTERFACE_KIND
};

}  // namespace

bool RegisterValueInterfaceKinds() {
  bool bResult = true;
  for (const ValueInterfaceKind& rKind : s_arrValueInterfaceKinds) {
    if (!CKeltorInterface::CRegistrar::RegisterInterface(&rKind.pfGetRegData())) {
      zt_LogCallFailed(rKind.szRegisterCall);
      bResult = false;
    }
  }
  return bResult;
}

bool UnregisterValueInterfaceKinds() {
  bool bResult = true;
  for (const ValueInterfaceKind& rKind : s_arrValueInterfaceKinds)
    bResult = CKeltorInterface::CRegistrar::UnregisterInterface(&rKind.pfGetRegData()) && bResult;
  return bResult;
}
