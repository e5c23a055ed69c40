// CNoticeConnection: one end of a notice link between a server pool and a client pool. It owns the
// link's replication context, holds the records other parts attach to the link, frames each
// outgoing notice as one datagram into a stream towards the other end and reads every complete
// incoming datagram, handing its body to the reader registered for its notice type.
//
//   class CMyConnection : public CNoticeConnection {        // a transport
//     bool SendNoticeToRemote(CNotice& rNotice) override {
//       return WriteNoticeToStream(rNotice, m_pPeer->GetIncomingStream());
//     }
//     CDoubleBufferedStream& GetIncomingStream() override { return m_objIncoming; }
//   };
//   connection.InitConnectionForClient(pPool);
//   int nRead = 0;
//   connection.ReadAllNotices(nRead);                       // once per tick, on the pool's thread
//
// Everything here runs on the thread of the pool's application instance; only the streams are
// shared with other threads.
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/io/CDoubleBufferedStream.h"
#include "virizorave/io/CSimpleStream.h"
#include "virizorave/notices/ReplicationMemory.h"
#include "ztcommon/IntrusivePtr.h"

class CNotice;
class CReplicator;

// The identity of a connection-data class: one static record per class.
struct CNoticeConnectionDataType {
  const char* m_szName;
};

// A record another part attaches to a link, at most one per class. Records live in the replication
// memory pool: make them with Create, end them with Destroy.
//
//   class CNCD_Mine : public CNoticeConnectionData {
//    public:
//     static const CNoticeConnectionDataType* GetStaticType() { static const CNoticeConnectionDataType s{"Mine"}; return &s; }
//     const CNoticeConnectionDataType* GetType() const override { return GetStaticType(); }
//   };
//   connection.AddConnectionData(CNoticeConnectionData::Create<CNCD_Mine>());
class CNoticeConnectionData {
 public:
  template <typename T, typename... Args>
  static T* Create(Args&&... args) {
    void* pv = keltor::ReplicationAlloc(sizeof(T));
    if (!pv) return nullptr;
    return new (pv) T(std::forward<Args>(args)...);
  }
  // Runs the destructor and gives the memory back to the pool.
  virtual void Destroy();
  virtual const CNoticeConnectionDataType* GetType() const = 0;

 protected:
  CNoticeConnectionData() = default;
  virtual ~CNoticeConnectionData() = default;
  CNoticeConnectionData(const CNoticeConnectionData&) = delete;
  CNoticeConnectionData& operator=(const CNoticeConnectionData&) = delete;
};

class CNoticeConnection {
 public:
  CNoticeConnection() = default;
  virtual ~CNoticeConnection();
  CNoticeConnection(const CNoticeConnection&) = delete;
  CNoticeConnection& operator=(const CNoticeConnection&) = delete;

  // Writes the notice towards the other end.
  virtual bool SendNoticeToRemote(CNotice& rNotice) = 0;
  // The stream this end reads the notices sent to it from.
  virtual CDoubleBufferedStream& GetIncomingStream() = 0;

  bool InitConnection(CKeltorPool* pPool, bool bServer);
  bool InitConnectionForServer(CKeltorPool* pPool) { return InitConnection(pPool, true); }
  bool InitConnectionForClient(CKeltorPool* pPool) { return InitConnection(pPool, false); }
  // Destroys the connection data and the replicator and lets the pool go; always true. The
  // connection object stays. A cleaned-up connection can be initialised again.
  bool CleanupConnection();

  CKeltorPool* GetPool() const { return m_spPool.get(); }
  CReplicator* GetReplicator() const { return m_pReplicator; }

  bool SetConnectionObject(CKeltorValue* kvObject);
  bool ClearConnectionObject();
  CKeltorValue* GetConnectionObject() const { return m_kvConnectionObject.get(); }

  // The list takes the record; a second record of a type already present is refused and stays
  // with the caller.
  bool AddConnectionData(CNoticeConnectionData* pData);
  // Destroys the record of the type, if there is one; true either way.
  bool RemoveConnectionData(const CNoticeConnectionDataType* pType);
  CNoticeConnectionData* GetConnectionData(const CNoticeConnectionDataType* pType) const;
  template <typename T>
  T* GetConnectionData() const {
    return static_cast<T*>(GetConnectionData(T::GetStaticType()));
  }
  template <typename T>
  bool RemoveConnectionData() {
    return RemoveConnectionData(T::GetStaticType());
  }

  // Reads every complete datagram of the incoming stream; rnCount: the notices read successfully.
  bool ReadAllNotices(int& rnCount);
  // Reads one datagram; a type never registered cleans the connection up.
  bool ReadNotice();
  // Frames the notice as one datagram into the stream; a failed body leaves nothing behind.
  bool WriteNoticeToStream(CNotice& rNotice, CDoubleBufferedStream& rStream);

 private:
  zt::IntrusivePtr<CKeltorPool> m_spPool;
  // The link's replication context, owned: made by InitConnection, destroyed by CleanupConnection.
  // Without one the replication notices' readers refuse their bodies.
  CReplicator* m_pReplicator = nullptr;
  KeltorPtr<CKeltorValue> m_kvConnectionObject;
  std::vector<CNoticeConnectionData*, keltor::ReplicationAllocator<CNoticeConnectionData*>> m_vecConnectionData;
};

// Reads the body of the datagram being read from a double-buffered stream; it cannot write.
class CSimpleStream_ReadDoubleBuffered : public CSimpleStream {
 public:
  explicit CSimpleStream_ReadDoubleBuffered(CDoubleBufferedStream* pDoubleBufferedStream)
      : m_pDoubleBufferedStream(pDoubleBufferedStream) {}
  bool WriteData(const void* pvData, std::size_t length) override;
  bool ReadData(void* pvData, std::size_t length) override;
  // The body bytes left, so that a count in the body is checked against them.
  std::size_t GetBytesLeftToRead() const override;

 private:
  CDoubleBufferedStream* m_pDoubleBufferedStream;
};
