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

RegistrarTable& GetRegistrarTable() {
  static RegistrarTable* s_pTable = new RegistrarTable();  // outlives every static destructor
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

const CKeltorInterface::CRegData* CKeltorInterface::CRegistrar::FindByName(const char* szName) {
  if (!szName) return nullptr;
  RegistrarTable& rTable = GetRegistrarTable();
  std::lock_guard lock(rTable.mutex);
  auto it = rTable.mapByName.find(szName);
  return it == rTable.mapByName.end() ? nullptr : it->second;
}

// The kinds in registration order; the order gives the IDs.
#define KELTOR_VALUE_INTERFACE_KINDS(X)                      \
  X(CKeltorScriptInterface, "Script")                        \
  X(CKeltorComparableInterface, "Comparable")                \
  X(CKeltorArithmeticInterface, "Arithmetic")                \
  X(CKeltorRandomInterface, "Random")                        \
  X(CKeltorValueStringInterface, "ValueString")              \
  X(CKeltorRestrictableInterface, "Restrictable")            \
  X(CKeltorIteratorInterface, "Iterator")                    \
  X(CKeltorIterableInterface, "Iterable")                    \
  X(CKeltorContainerInterface, "Container")                  \
  X(CKeltorListInterface, "List")                            \
  X(CKeltorLinkedListInterface, "LinkedList")                \
  X(CKeltorIndexedContainerInterface, "IndexedContainer")    \
  X(CKeltorIndexedSetInterface, "IndexedSet")                \
  X(CKeltorIndexedListInterface, "IndexedList")              \
  X(CKeltorMapInterface, "Map")                              \
  X(CKeltorPropListInterface, "PropList")                    \
  X(CKeltorMessageTargetInterface, "MessageTarget")          \
  X(CKeltorMethodInterface, "Method")                        \
  X(CKeltorQueryInterface, "Query")                          \
  X(CKeltorQueryArgsInterface, "QueryArgs")                  \
  X(CKeltorQueryTargetInterface, "QueryTarget")              \
  X(CKeltorKOTIndexInterface, "KOTIndex")                    \
  X(CKeltorStreamingInterface, "Streaming")                  \
  X(CKeltorAsymmetricStreamingInterface, "AsymmetricStreaming") \
  X(CKeltorConversionInterface, "Conversion")                \
  X(CKeltorHashableInterface, "Hashable")                    \
  X(CKeltorGOStringInterface, "GOString")                    \
  X(CKeltorQueryStringInterface, "QueryString")              \
  X(CKeltorDefaultInterface, "Default")

#define KELTOR_DEFINE_REG_DATA(Kind, Name)              \
  CKeltorInterface::CRegData& Kind::GetStaticRegData() { \
    static CKeltorInterface::CRegData s_regData(Name);   \
    return s_regData;                                    \
  }
KELTOR_VALUE_INTERFACE_KINDS(KELTOR_DEFINE_REG_DATA)
#undef KELTOR_DEFINE_REG_DATA

bool RegisterValueInterfaceKinds() {
  bool bResult = true;
#define KELTOR_REGISTER_KIND(Kind, Name)                                                   \
  if (!CKeltorInterface::CRegistrar::RegisterInterface(&Kind::GetStaticRegData())) {       \
    zt_LogCallFailed("CKeltorInterface::CRegistrar::RegisterInterface(&" #Kind "::GetStaticRegData())"); \
    bResult = false;                                                                       \
  }
  KELTOR_VALUE_INTERFACE_KINDS(KELTOR_REGISTER_KIND)
#undef KELTOR_REGISTER_KIND
  return bResult;
}

bool UnregisterValueInterfaceKinds() {
  bool bResult = true;
#define KELTOR_UNREGISTER_KIND(Kind, Name) \
  bResult = CKeltorInterface::CRegistrar::UnregisterInterface(&Kind::GetStaticRegData()) && bResult;
  KELTOR_VALUE_INTERFACE_KINDS(KELTOR_UNREGISTER_KIND)
#undef KELTOR_UNREGISTER_KIND
  return bResult;
}
