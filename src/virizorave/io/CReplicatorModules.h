// CReplicatorModules: the module part of a replicator, the set of this pool's modules that one
// connection mirrors to its peer. The pool announces every loaded module to each of its
// replicators; the notice transport builds its module messages on top of this.
#pragma once

#include <unordered_set>

class CNameSpace;

class CReplicatorModules {
 public:
  CReplicatorModules() = default;
  virtual ~CReplicatorModules() = default;
  CReplicatorModules(const CReplicatorModules&) = delete;
  CReplicatorModules& operator=(const CReplicatorModules&) = delete;

  virtual bool AddLocalModule(CNameSpace* pNameSpace);
  // "0x... - Didn't have module '%s' to remove." and false for a module never added.
  virtual bool RemoveLocalModule(CNameSpace* pNameSpace);

  bool HasLocalModule(CNameSpace* pNameSpace) const { return m_setLocalModules.count(pNameSpace) != 0; }
  std::size_t GetLocalModuleCount() const { return m_setLocalModules.size(); }

 private:
  std::unordered_set<CNameSpace*> m_setLocalModules;
};
