#include "virizorave/commands/CCommandFactory.h"

#include <cctype>
#include <utility>

#include "virizorave/commands/CCommand.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

std::string KeltorToLowerCopy(const char* szText) {
  std::string strLower(szText ? szText : "");
  for (char& c : strLower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return strLower;
}

bool CheckHandedIn(bool bOk, const char* szName, const zt::LogSite& site = zt::LogSite()) {
  return zt_Checked(bOk, &zt_LogHandedInNull, szName, site);
}

}  // namespace

CClassSpecification* CCommand::CreateClassSpec() { return new CClassSpecification(0, "CCommand", "Command"); }

void CCallbackCommandFactory::CommandAdded(int32_t nIndex, const CZTString& strCommand, const CZTString& strUsage) {
  ZT_LOG(g_LogSrc_Command, 8, "Command Added: %d \"%s\" \"%s\"", nIndex, strCommand.c_str(), strUsage.c_str());
}

void CCallbackCommandFactory::CommandRemoved(int32_t nIndex, const CZTString& strCommand) {
  ZT_LOG(g_LogSrc_Command, 8, "Command Removed: %d \"%s\"", nIndex, strCommand.c_str());
}

template <typename T>
int32_t CCommandFactory::CSlotTable<T>::Add(T value) {
  if (!ringFree.empty()) {
    const int32_t nIndex = ringFree.front();
    ringFree.pop_front();
    vecSlots[static_cast<std::size_t>(nIndex)] = std::move(value);
    return nIndex;
  }
  vecSlots.push_back(std::move(value));
  return static_cast<int32_t>(vecSlots.size()) - 1;
}

template <typename T>
void CCommandFactory::CSlotTable<T>::Free(int32_t nIndex, T empty) {
  vecSlots[static_cast<std::size_t>(nIndex)] = std::move(empty);
  ringFree.push_back(nIndex);
}

CCommandFactory::CCommandFactory(CObjectManager* pOM) : CObjectFactory("CCommand"), m_pOM(pOM) {
  m_tabCommands.vecSlots.reserve(32);
  m_tabCallbacks.vecSlots.reserve(2);
}

CCommandFactory::~CCommandFactory() {
  for (int32_t nIndex = 0; nIndex < static_cast<int32_t>(m_tabCommands.vecSlots.size()); ++nIndex)
    if (!m_tabCommands.vecSlots[static_cast<std::size_t>(nIndex)].strTypeName.empty()) RemoveAt(nIndex);
}

void CCommandFactory::AddCommandCreateFunction(const CZTString& strTypeName, const CZTString& strCommand,
                                               const CZTString& strUsage, PFCreateCommand pfCreate,
                                               CClassSpecification* pClassSpec) {
  if (m_mapTypeToIndex.count(strTypeName.c_str())) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Tried to add command with same type name: \"%s\" \"%s\" \"%s\"",
           strTypeName.c_str(), strCommand.c_str(), strUsage.c_str());
    return;
  }
  std::string strLower = KeltorToLowerCopy(strCommand.c_str());
  if (m_mapCommandToIndex.count(strLower)) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Tried to add command with same command name: \"%s\" \"%s\" \"%s\"",
           strTypeName.c_str(), strCommand.c_str(), strUsage.c_str());
    return;
  }
  // One record per index stands for the parallel tables, so they cannot disagree on an index.
  const int32_t nIndex = m_tabCommands.Add(CEntry{pfCreate, strTypeName, strCommand, strUsage, -1, pClassSpec});
  m_mapTypeToIndex.emplace(strTypeName.c_str(), nIndex);
  m_mapCommandToIndex.emplace(std::move(strLower), nIndex);
}

void CCommandFactory::RemoveCommandCreateFunction(const CModuleItems::CommandEntry& rEntry) {
  auto it = m_mapTypeToIndex.find(rEntry.strTypeName);
  if (it == m_mapTypeToIndex.end()) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Tried to remove command with unknown type name: \"%s\"",
           rEntry.strTypeName.c_str());
    return;
  }
  RemoveAt(it->second);
}

void CCommandFactory::RemoveAt(int32_t nIndex) {
  CEntry objOld = m_tabCommands.vecSlots[static_cast<std::size_t>(nIndex)];
  m_tabCommands.Free(nIndex, CEntry{});
  m_mapTypeToIndex.erase(objOld.strTypeName.c_str());
  m_mapCommandToIndex.erase(KeltorToLowerCopy(objOld.strCommand.c_str()));
  if (objOld.nModuleIndex < 0) return;
  for (CCallbackCommandFactory* pCallback : m_tabCallbacks.vecSlots)
    if (pCallback) pCallback->CommandRemoved(nIndex, objOld.strCommand);
}

int32_t CCommandFactory::FindType(CKVString* lvStrTypeName) const {
  auto it = m_mapTypeToIndex.find(lvStrTypeName->GetChars());
  return it == m_mapTypeToIndex.end() ? -1 : it->second;
}

KeltorPtr<CKeltorValue> CCommandFactory::CreateObject(CKeltorPool* pPool, CKVObjectDef* lvObjDef) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvObjDef)) return nullptr;
  CObjectManager* pOM = pPool->GetObjectManager();
  if (!ZT_CHECK_NOT_NULL(pOM)) return nullptr;
  for (CKVObjectDef* lvDef = lvObjDef; lvDef; lvDef = lvDef->GetSuperTypeDef()) {
    if (!lvDef->GetTypeName()) continue;
    const int32_t nIndex = FindType(lvDef->GetTypeName());
    if (nIndex < 0) continue;
    PFCreateCommand pfCreate = m_tabCommands.vecSlots[static_cast<std::size_t>(nIndex)].pfCreate;
    if (!pfCreate) return nullptr;
    return KeltorPtr<CKeltorValue>(pfCreate(pPool).get());
  }
  return nullptr;
}

void CCommandFactory::NotifyTypeAdded(CKVString* lvStrTypeName, const CModuleID& module) {
  if (!CheckHandedIn(lvStrTypeName != nullptr, "lvStrTypeName")) return;
  const int32_t nIndex = FindType(lvStrTypeName);
  if (nIndex < 0) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_DEBUG, "Loaded from XML type \"%s\" that is not known by command factory",
           lvStrTypeName->GetChars());
    return;
  }
  CEntry& rEntry = m_tabCommands.vecSlots[static_cast<std::size_t>(nIndex)];
  const int32_t nOldModuleIndex = rEntry.nModuleIndex;
  rEntry.nModuleIndex = module.GetModuleIndex();
  if (nOldModuleIndex >= 0) return;
  if (rEntry.strCommand.empty())
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Command type %s has empty command string.", rEntry.strTypeName.c_str());
  const CZTString strCommand = rEntry.strCommand;
  const CZTString strUsage = rEntry.strUsage;
  for (CCallbackCommandFactory* pCallback : m_tabCallbacks.vecSlots)
    if (pCallback) pCallback->CommandAdded(nIndex, strCommand, strUsage);
}

void CCommandFactory::NotifyTypeRemoved(CKVString* lvStrTypeName, const CModuleID& module) {
  if (!CheckHandedIn(lvStrTypeName != nullptr, "lvStrTypeName")) return;
  const int32_t nIndex = FindType(lvStrTypeName);
  if (nIndex < 0) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_DEBUG, "Loaded from XML type \"%s\" that is not known by command factory",
           lvStrTypeName->GetChars());
    return;
  }
  CEntry& rEntry = m_tabCommands.vecSlots[static_cast<std::size_t>(nIndex)];
  if (rEntry.nModuleIndex != module.GetModuleIndex()) return;
  rEntry.nModuleIndex = -1;
  const CZTString strCommand = rEntry.strCommand;
  for (CCallbackCommandFactory* pCallback : m_tabCallbacks.vecSlots)
    if (pCallback) pCallback->CommandRemoved(nIndex, strCommand);
}

CClassSpecification* CCommandFactory::GetClassSpecification(CKVString* lvStrTypeName) {
  if (!lvStrTypeName) return nullptr;
  const int32_t nIndex = FindType(lvStrTypeName);
  if (nIndex >= 0) return m_tabCommands.vecSlots[static_cast<std::size_t>(nIndex)].pClassSpec;
  if (CCommand::ms_pClassSpec && std::string(CCommand::ms_pClassSpec->GetTypeName()) == lvStrTypeName->GetChars()) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_DEBUG, "Giving out base class spec for CCommand for type %s.",
           lvStrTypeName->GetChars());
    return CCommand::ms_pClassSpec;
  }
  return nullptr;
}

void CCommandFactory::AddCallback(CCallbackCommandFactory* pCallback) {
  if (!ZT_CHECK_HANDED_IN(pCallback)) return;
  if (pCallback->m_nCallbackIndex >= 0) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Tried to add callback that was already added");
    return;
  }
  pCallback->m_nCallbackIndex = m_tabCallbacks.Add(pCallback);
  for (int32_t nIndex = 0; nIndex < static_cast<int32_t>(m_tabCommands.vecSlots.size()); ++nIndex) {
    const CEntry& rEntry = m_tabCommands.vecSlots[static_cast<std::size_t>(nIndex)];
    if (rEntry.nModuleIndex != -1)
      pCallback->CommandAdded(nIndex, rEntry.strCommand, rEntry.strUsage);
    else
      ZT_LOG(g_LogSrc_Command, ZT_LOG_FAIL, "Invalid namespace for command: %s", rEntry.strCommand.c_str());
  }
}

void CCommandFactory::RemoveCallback(CCallbackCommandFactory* pCallback) {
  if (!ZT_CHECK_HANDED_IN(pCallback)) return;
  const int32_t nSlot = pCallback->m_nCallbackIndex;
  if (nSlot < 0) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Tried to remove callback that was not added");
    return;
  }
  const bool bHeldThis = nSlot < static_cast<int32_t>(m_tabCallbacks.vecSlots.size()) &&
                         m_tabCallbacks.vecSlots[static_cast<std::size_t>(nSlot)] == pCallback;
  if (nSlot < static_cast<int32_t>(m_tabCallbacks.vecSlots.size())) m_tabCallbacks.Free(nSlot, nullptr);
  pCallback->m_nCallbackIndex = -1;
  if (!bHeldThis) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_FAIL, "Command factory callbacks are in invalid state");
    return;
  }
  for (int32_t nIndex = 0; nIndex < static_cast<int32_t>(m_tabCommands.vecSlots.size()); ++nIndex) {
    const CEntry& rEntry = m_tabCommands.vecSlots[static_cast<std::size_t>(nIndex)];
    if (rEntry.nModuleIndex >= 0) pCallback->CommandRemoved(nIndex, rEntry.strCommand);
  }
}

bool CCommandFactory::QueueExecuteCommand(int32_t argc, const CZTString* arrArgs, int32_t nCookie) {
  auto spArgs = std::make_shared<std::vector<CZTString>>();
  for (int32_t i = 0; i < argc && arrArgs; ++i) spArgs->push_back(arrArgs[i]);
  {
    std::lock_guard lock(m_mutexQueue);
    m_queueExecute.push_back(CExecuteRecord{static_cast<int32_t>(spArgs->size()), std::move(spArgs), nCookie});
  }
  m_condQueue.notify_all();
  return true;
}

bool CCommandFactory::ProcessExecuteQueue() {
  for (;;) {
    CExecuteRecord objData;
    {
      std::lock_guard lock(m_mutexQueue);
      if (m_queueExecute.empty()) return true;
      objData = std::move(m_queueExecute.front());
      m_queueExecute.pop_front();
    }
    if (!Execute(objData)) zt_LogCallFailed("Execute(objData)");
  }
}

bool CCommandFactory::Execute(const CExecuteRecord& objData) {
  if (!ZT_CHECK_NOT_NULL(m_pOM)) return false;
  const std::vector<CZTString> vecNoArgs;
  const std::vector<CZTString>& rArgs = objData.arrArgs ? *objData.arrArgs : vecNoArgs;
  CZTString strName = rArgs.empty() ? CZTString() : rArgs[0];
  if (objData.nCookie >= 0 && objData.nCookie < static_cast<int32_t>(m_tabCommands.vecSlots.size()))
    strName = m_tabCommands.vecSlots[static_cast<std::size_t>(objData.nCookie)].strCommand;
  ZT_LOG(g_LogSrc_Command, 9, "Got command \"%s\" with %d args:", strName.c_str(), objData.argc);
  for (std::size_t i = 0; i < rArgs.size(); ++i)
    ZT_LOG(g_LogSrc_Command, 9, "  Argument %d: \"%s\"", static_cast<int32_t>(i), rArgs[i].c_str());

  CKeltorPool* pPool = m_pOM->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  if (!m_pOM->GetModuleManager()) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "NULL module manager.");
    return false;
  }
  auto it = m_mapCommandToIndex.find(KeltorToLowerCopy(strName.c_str()));
  const CEntry* pEntry = it == m_mapCommandToIndex.end() ? nullptr : &m_tabCommands.vecSlots[static_cast<std::size_t>(it->second)];
  if (!pEntry || pEntry->strTypeName.empty()) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Unknown command \"%s\"", strName.c_str());
    return false;
  }
  const CZTString strTypeName = pEntry->strTypeName;
  const CZTString strUsage = pEntry->strUsage;
  const int32_t nTypeID = m_pOM->BruteForceFindTypeID(pPool->GetString(strTypeName.c_str()).get());
  if (nTypeID < 0) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Couldn't find type ID");
    return false;
  }
  CKVObjectDef* lvObjDef = m_pOM->GetObjectDef(nTypeID);
  if (!lvObjDef) {
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Unknown type \"%s\" for command \"%s\"", strTypeName.c_str(),
           strName.c_str());
    return false;
  }
  CModuleID objModuleID;
  if (auto* lvRunnable = KeltorCast<CZTObject>(pPool->GetRunnable()))
    objModuleID = lvRunnable->GetFromModuleID();
  else
    objModuleID = CModuleID(m_pOM->GetModuleManager()->FindNameSpace(lvObjDef->GetModuleID()));
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pNameSpace)) return false;
  KeltorPtr<CZTObject> lvObject = m_pOM->CreateObject(objModuleID, lvObjDef);
  auto* lvCommand = dynamic_cast<CCommand*>(lvObject.get());
  if (!lvCommand) {
    zt_LogCreationFailed("lvObject");
    return false;
  }
  const bool bParsed = lvCommand->ParseCommandLine(static_cast<int32_t>(rArgs.size()), rArgs.data());
  if (bParsed)
    lvCommand->Execute();
  else
    ZT_LOG(g_LogSrc_Command, ZT_LOG_ERROR, "Usage: %s", strUsage.c_str());
  return bParsed;
}

int32_t CCommandFactory::GetNumCommands() const { return static_cast<int32_t>(m_mapTypeToIndex.size()); }

int32_t CCommandFactory::FindCommand(const char* szCommand) const {
  auto it = m_mapCommandToIndex.find(KeltorToLowerCopy(szCommand));
  return it == m_mapCommandToIndex.end() ? -1 : it->second;
}

bool CCommandFactory::IsCommandUsable(int32_t nIndex) const {
  return nIndex >= 0 && nIndex < static_cast<int32_t>(m_tabCommands.vecSlots.size()) &&
         m_tabCommands.vecSlots[static_cast<std::size_t>(nIndex)].nModuleIndex >= 0;
}
