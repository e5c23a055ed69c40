// The module's native classes and enumerations as its module items load them. Seam: the
// smallest part the load hooks need; value types and GO types join with those features.
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CNameSpace_Log.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"

namespace {
constexpr int32_t kClassesTable = 0;
constexpr int32_t kEnumsTable = 2;
}  // namespace

bool CNameSpace::LoadEnum(const std::shared_ptr<CEnum>& spEnum) {
  if (!NS_CHECK_HANDED_IN(spEnum)) return false;
  CObjectManager* pOM = GetObjectManager();
  CNameSpaceNameTable* pTable = m_arrNameTables[kEnumsTable];
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_NOT_NULL_AS(pTable, "m_arrNameTables[2]")) return false;
  const int32_t nEnumID = pOM->AddEnum(spEnum);
  if (!NS_CHECK(nEnumID >= 0)) return false;
  if (!spEnum->GetName() || !pTable->AddNameMapping(spEnum->GetName(), nEnumID)) {
    pOM->RemoveEnum(nEnumID);
    return false;
  }
  m_vecEnumIDs.push_back(nEnumID);
  return true;
}

bool CNameSpace::UnloadEnums() {
  CObjectManager* pOM = GetObjectManager();
  CNameSpaceNameTable* pTable = m_arrNameTables[kEnumsTable];
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_NOT_NULL_AS(pTable, "m_arrNameTables[2]")) return false;
  for (int32_t nEnumID : m_vecEnumIDs) {
    if (std::shared_ptr<CEnum> spEnum = pOM->GetEnum(nEnumID); spEnum && spEnum->GetName())
      pTable->RemoveNameMapping(spEnum->GetName());
    pOM->RemoveEnum(nEnumID);
  }
  m_vecEnumIDs.clear();
  return true;
}

bool CNameSpace::AddClass(CObjectFactory* pFactory) {
  if (!NS_CHECK_HANDED_IN(pFactory)) return false;
  CObjectManager* pOM = GetObjectManager();
  CNameSpaceNameTable* pTable = m_arrNameTables[kClassesTable];
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_NOT_NULL_AS(pTable, "m_arrNameTables[0]") ||
      !NS_CHECK(!m_mapClassIDs.count(pFactory)))
    return false;
  KeltorPtr<CKVString> lvStrClassName = m_pPool->GetString(pFactory->GetClassName().c_str());
  if (!NS_CHECK_NOT_NULL(lvStrClassName)) return false;
  const int32_t nClassID = pOM->AddClass(pFactory);
  if (!NS_CHECK(nClassID >= 0)) return false;
  if (!pTable->AddNameMapping(lvStrClassName.get(), nClassID)) {
    pOM->RemoveClass(nClassID);
    return false;
  }
  m_mapClassIDs[pFactory] = nClassID;
  return true;
}

bool CNameSpace::RemoveClass(CObjectFactory* pFactory) {
  if (!NS_CHECK_HANDED_IN(pFactory)) return false;
  auto it = m_mapClassIDs.find(pFactory);
  CObjectManager* pOM = GetObjectManager();
  if (!NS_CHECK(it != m_mapClassIDs.end()) || !NS_CHECK_NOT_NULL(pOM)) return false;
  if (CNameSpaceNameTable* pTable = m_arrNameTables[kClassesTable]) {
    KeltorPtr<CKVString> lvStrClassName = m_pPool->GetString(pFactory->GetClassName().c_str());
    if (lvStrClassName) pTable->RemoveNameMapping(lvStrClassName.get());
  }
  pOM->RemoveClass(it->second);
  m_mapClassIDs.erase(it);
  return true;
}
