// CReplicator: the replication context of one end of a notice connection. It ties the pool, the
// connection and the two bodies of replication state together: the modules both ends have loaded
// (Modules) and the objects replicated to the peer (Objects). Every replication notice leaves
// through SendNoticeToRemote.
//
//   CReplicator* pReplicator = CReplicator::Create(pPool, pConnection, bServer);  // announces modules
//   ...
//   delete pReplicator;   // the connection's clean-up; withdraws the modules again
//
// Used only on the thread that runs its pool.
#pragma once

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CReplicatorModules.h"
#include "virizorave/io/CReplicatorObjects.h"
#include "ztcommon/IntrusivePtr.h"

class CKeltorValue;
class CNotice;
class CNoticeConnection;

class CReplicator {
 public:
  // Null, after a message, without pool or connection. Adding itself to the pool announces every
  // loaded module to the peer; that step's failure is not the replicator's.
  static CReplicator* Create(CKeltorPool* pPool, CNoticeConnection* pConnection, bool bForServer);
  ~CReplicator();
  CReplicator(const CReplicator&) = delete;
  CReplicator& operator=(const CReplicator&) = delete;

  CReplicatorModules& Modules() { return m_objModules; }
  CReplicatorObjects& Objects() { return m_objObjects; }
  CKeltorPool* GetPool() const { return m_spPool.get(); }
  CNoticeConnection* GetConnection() const { return m_pConnection; }

  // The connection's connection object (on the server, the client's session), or null.
  CKeltorValue* GetConnectionObject() const;
  // The pool's running game root, or null.
  CKeltorValue* GetRunnable() const;
  bool SendNoticeToRemote(CNotice& rNotice);
  // The connection is being destroyed: nothing more can be sent through it.
  void ForgetConnection() { m_pConnection = nullptr; }

 private:
  CReplicator(CKeltorPool* pPool, CNoticeConnection* pConnection, bool bForServer);

  CReplicatorModules m_objModules;
  CReplicatorObjects m_objObjects;
  zt::IntrusivePtr<CKeltorPool> m_spPool;
  CNoticeConnection* m_pConnection;
};
