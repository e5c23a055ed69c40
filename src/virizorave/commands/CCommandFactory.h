// CCommandFactory: one per pool, owned by its object manager. It keeps the command create
// functions the modules register, creates command objects as the object factory of the class
// "CCommand", tells listeners (the console's command line) which commands became usable, and
// holds the queue of typed lines that the pool's thread executes.
//
//   pFactory->AddCommandCreateFunction("CmdDumpObjects", "dump objects", "...", &CCmdDumpObjects::Create, nullptr);
//   pFactory->NotifyTypeAdded(lvTypeName, objModuleID);     // a module loaded the type: usable
//   pFactory->QueueExecuteCommand(2, arrArgs, nIndex);        // any thread
//   pFactory->ProcessExecuteQueue();                          // the pool's thread
//
// A command is usable only when a module registered its create function and a module loaded a
// type of that name. Command words are matched without regard to letter case, type names exactly.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "virizorave/modules/CModuleItems.h"
#include "virizorave/objects/CObjectFactory.h"
#include "ztcommon/CZTString.h"

class CCommand;
class CObjectManager;

// A listener of the command factory; not counted. Its index is set and reset by the factory.
class CCallbackCommandFactory {
 public:
  CCallbackCommandFactory() = default;
  virtual ~CCallbackCommandFactory() = default;
  virtual void CommandAdded(int32_t nIndex, const CZTString& strCommand, const CZTString& strUsage);
  virtual void CommandRemoved(int32_t nIndex, const CZTString& strCommand);

  int32_t m_nCallbackIndex = -1;
};

class CCommandFactory : public CObjectFactory {
 public:
  using PFCreateCommand = CModuleItems::PFCreateCommand;

  // One typed line. The arguments are shared: a record copied around holds the same array.
  struct CExecuteRecord {
    int32_t argc = 0;
    std::shared_ptr<const std::vector<CZTString>> arrArgs;
    int32_t nCookie = -1;
  };

  explicit CCommandFactory(CObjectManager* pOM);
  ~CCommandFactory() override;

  void AddCommandCreateFunction(const CZTString& strTypeName, const CZTString& strCommand, const CZTString& strUsage,
                                PFCreateCommand pfCreate, CClassSpecification* pClassSpec);
  void RemoveCommandCreateFunction(const CModuleItems::CommandEntry& rEntry);

  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef* lvObjDef) override;
  void NotifyTypeAdded(CKVString* lvStrTypeName, const CModuleID& module) override;
  void NotifyTypeRemoved(CKVString* lvStrTypeName, const CModuleID& module) override;
  CClassSpecification* GetClassSpecification(CKVString* lvStrTypeName) override;

  void AddCallback(CCallbackCommandFactory* pCallback);
  void RemoveCallback(CCallbackCommandFactory* pCallback);

  // Any thread. Always true.
  bool QueueExecuteCommand(int32_t argc, const CZTString* arrArgs, int32_t nCookie);
  // The pool's thread: runs every queued line, also those queued meanwhile. Always true.
  bool ProcessExecuteQueue();
  // The result of the command's ParseCommandLine, false when it could not be made.
  bool Execute(const CExecuteRecord& objData);

  // Registered commands, usable or not.
  int32_t GetNumCommands() const;
  // The index of the command typed so, or -1.
  int32_t FindCommand(const char* szCommand) const;
  bool IsCommandUsable(int32_t nIndex) const;

 private:
  struct CEntry {
    PFCreateCommand pfCreate = nullptr;
    CZTString strTypeName;  // empty: a free slot
    CZTString strCommand;
    CZTString strUsage;
    int32_t nModuleIndex = -1;
    CClassSpecification* pClassSpec = nullptr;
  };
  // Freed slots are reused oldest first.
  template <typename T>
  struct CSlotTable {
    std::vector<T> vecSlots;
    std::deque<int32_t> ringFree;
    int32_t Add(T value);
    void Free(int32_t nIndex, T empty);
  };
  int32_t FindType(CKVString* lvStrTypeName) const;
  void RemoveAt(int32_t nIndex);

  CObjectManager* m_pOM;
  CSlotTable<CEntry> m_tabCommands;
  std::unordered_map<std::string, int32_t> m_mapTypeToIndex;
  std::unordered_map<std::string, int32_t> m_mapCommandToIndex;  // lower-cased words
  CSlotTable<CCallbackCommandFactory*> m_tabCallbacks;

  std::mutex m_mutexQueue;
  std::condition_variable m_condQueue;
  std::deque<CExecuteRecord> m_queueExecute;
};
