// CReplicatorModules: the module part of a replicator. Both ends of a connection number their
// loaded modules on their own, so a module ID that crosses the connection is the sender's. The
// table announces every module loaded or unloaded here to the peer, records the peer's
// announcements, and turns a peer's module ID into this pool's module:
//
//   rModules.AddLocalModule(pNameSpace);          // sends "module added" to the peer
//   rModules.AddRemoteModule(lvName, 5, lvSig);   // the peer's announcement arrived
//   CModuleID objLocal = rModules.GetLocalModuleID(5, false);
//
// A module maps only while both ends have it with the same signature. Owned by its replicator and
// used on the pool's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CModuleID.h"

class CKVString;
class CNameSpace;
class CReplicator;
class CReplStateModule;

class CReplicatorModules {
 public:
  CReplicatorModules() = default;
  virtual ~CReplicatorModules();
  CReplicatorModules(const CReplicatorModules&) = delete;
  CReplicatorModules& operator=(const CReplicatorModules&) = delete;

  bool AttachReplicator(CReplicator* pReplicator);
  bool DetachReplicator(CReplicator* pReplicator);
  // The replicator the table belongs to; null while detached.
  CReplicator* GetReplicator() const { return m_pReplicator; }

  CReplStateModule* GetOrCreateModuleState(CKVString* lvStrModuleName);
  // Null, without a message, for a name never met.
  CReplStateModule* FindModuleState(CKVString* lvStrModuleName) const;

  // False when the module ID is already recorded; a refused notice still leaves the module recorded.
  virtual bool AddLocalModule(CNameSpace* pNameSpace);
  // "0x... - Didn't have module '%s' to remove." and false for a module never added.
  virtual bool RemoveLocalModule(CNameSpace* pNameSpace);
  bool AddRemoteModule(CKVString* lvStrModuleName, int32_t nModuleID, CKVString* lvStrSignature);
  bool RemoveRemoteModule(CKVString* lvStrModuleName);
  // This pool's module for the peer's module ID; empty when there is none or the signatures differ.
  // bLoadModuleIfNecessary: a module the peer has but this pool has not loaded is loaded.
  CModuleID GetLocalModuleID(int32_t nRemoteModuleID, bool bLoadModuleIfNecessary);

  bool HasLocalModule(const CNameSpace* pNameSpace) const;
  std::size_t GetLocalModuleCount() const { return m_mapModuleStateByLocalID.size(); }
  std::size_t GetRemoteModuleCount() const { return m_mapModuleStateByRemoteID.size(); }

 private:
  CReplicator* m_pReplicator = nullptr;
  // Owns its states.
  std::unordered_map<KeltorPtr<CKVString>, CReplStateModule*, KeltorPtrIdentityHash> m_mapModuleStateByName;
  std::unordered_map<int32_t, CReplStateModule*> m_mapModuleStateByLocalID;
  std::unordered_map<int32_t, CReplStateModule*> m_mapModuleStateByRemoteID;
};
