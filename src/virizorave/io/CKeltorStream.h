// CKeltorStream: the value byte stream. One object per direction applies itself to a record field by
// field; the same sequence of ApplyStream calls writes the record (CKeltorStream_Write) and fills it
// again (CKeltorStream_Read), so a record is one routine for both directions:
//
//   bool ApplyStreamImpl(CKeltorStream& rStream) { return rStream.ApplyStream(m_fValue); }  // 4 bytes
//
// Every byte passes through a CSimpleStream: a notice body's buffer on a connection, or bytes in
// memory for streams outside one. Fixed-width fields are little-endian; there are no tags or
// lengths beyond what each kind defines.
//
// A read stream treats its bytes as outside input: a field the bytes cannot fill fails the call and
// leaves the field as it was, and a string count larger than what is left is refused before any
// allocation. A failed call leaves the stream wherever it stopped: the record is abandoned whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/io/CSimpleStream.h"
#include "ztcommon/CDate.h"
#include "ztcommon/IntrusivePtr.h"
#include "ztcommon/ZTTextForms.h"

class CKeltorValue;
class CKVObjectDef;
class CKVString;
class CKVType;
class CModuleID;
class CReplicator;
class PropData;

class CKeltorStream {
 public:
  static constexpr int32_t STREAM_TYPE_READ = 0;
  static constexpr int32_t STREAM_TYPE_WRITE = 1;

  // pReplicator: the connection's replication context; null outside a connection, where only
  // built-in types and values of built-in types can be read.
  CKeltorStream(CKeltorPool* pPool, CReplicator* pReplicator, CSimpleStream* pSimpleStream);
  virtual ~CKeltorStream();
  CKeltorStream(const CKeltorStream&) = delete;
  CKeltorStream& operator=(const CKeltorStream&) = delete;

  virtual int32_t GetStreamType() const = 0;
  bool IsWriting() const { return GetStreamType() == STREAM_TYPE_WRITE; }
  // The pool values are written from or read into.
  CKeltorPool* GetPool() const { return m_spPool.get(); }
  CReplicator* GetReplicator() const { return m_pReplicator; }
  CSimpleStream* GetSimpleStream() const { return m_pSimpleStream; }

  // A property slot: the replicator's property-slot record.
  virtual bool ApplyStream(PropData& rPropData);
  // The value's type reference, then its body as its type streams it.
  virtual bool ApplyStream(KeltorPtr<CKeltorValue>& rlvValue) = 0;
  // int32 module number (-1: none), then the definition's int32 type ID.
  virtual bool ApplyStream(KeltorPtr<CKVObjectDef>& rlvObjDef) = 0;
  // int32 module number (-1: a built-in type of the pool), then the int32 type ID.
  virtual bool ApplyStream(KeltorPtr<CKVType>& rlvType) = 0;
  // int32 module number, -1 for an empty ID.
  virtual bool ApplyStream(CModuleID& rModuleID) = 0;
  // uint32 byte count, then the bytes; reading gives the pool's interned string.
  virtual bool ApplyStream(KeltorPtr<CKVString>& rlvString) = 0;

  bool ApplyStream(CDateDuration& rDuration);  // 4 bytes: the day count
  bool ApplyStream(CDate& rDate);              // 4 bytes: the day value, unchecked
  bool ApplyStream(CFrustum& rFrustum);        // 24 bytes in field order
  bool ApplyStream(CZTVec3D& rVector);         // 12 bytes: x, y, z
  bool ApplyStream(CZTVec2D& rVector);         // 8 bytes: x, y
  bool ApplyStream(CColor& rColor);            // 16 bytes: r, g, b, a
  bool ApplyStream(uint8_t& rValue);           // 1 byte
  bool ApplyStream(uint64_t& rValue);          // 8 bytes
  bool ApplyStream(float& rfValue);            // 4 bytes, IEEE single, bit for bit
  bool ApplyStream(int64_t& rn64Value);        // 8 bytes
  bool ApplyStream(uint32_t& ruValue);         // 4 bytes
  bool ApplyStream(int32_t& rnValue);          // 4 bytes
  bool ApplyStream(bool& rbValue);             // 1 byte; any non-zero byte reads as true

 protected:
  // A stream over its own bytes in memory.
  CKeltorStream(CKeltorPool* pPool, std::vector<uint8_t> vecBytes);
  const CSimpleStream_Memory* GetOwnStream() const { return m_upOwnStream.get(); }

 private:
  template <typename T>
  bool ApplyFixed(T& rValue);

  zt::IntrusivePtr<CKeltorPool> m_spPool;
  CReplicator* m_pReplicator = nullptr;
  CSimpleStream* m_pSimpleStream = nullptr;
  std::unique_ptr<CSimpleStream_Memory> m_upOwnStream;
};

class CKeltorStream_Write : public CKeltorStream {
 public:
  CKeltorStream_Write(CKeltorPool* pPool, CReplicator* pReplicator, CSimpleStream* pSimpleStream)
      : CKeltorStream(pPool, pReplicator, pSimpleStream) {}
  // Collects the bytes in memory (GetBytes).
  explicit CKeltorStream_Write(CKeltorPool* pPool) : CKeltorStream(pPool, std::vector<uint8_t>()) {}

  int32_t GetStreamType() const override { return STREAM_TYPE_WRITE; }
  // The bytes written so far by a stream that collects them; empty otherwise.
  const std::vector<uint8_t>& GetBytes() const;

  using CKeltorStream::ApplyStream;
  bool ApplyStream(KeltorPtr<CKeltorValue>& rlvValue) override;
  bool ApplyStream(KeltorPtr<CKVObjectDef>& rlvObjDef) override;
  bool ApplyStream(KeltorPtr<CKVType>& rlvType) override;
  bool ApplyStream(CModuleID& rModuleID) override;
  bool ApplyStream(KeltorPtr<CKVString>& rlvString) override;
};

class CKeltorStream_Read : public CKeltorStream {
 public:
  CKeltorStream_Read(CKeltorPool* pPool, CReplicator* pReplicator, CSimpleStream* pSimpleStream)
      : CKeltorStream(pPool, pReplicator, pSimpleStream) {}
  // Reads the given bytes.
  CKeltorStream_Read(CKeltorPool* pPool, std::vector<uint8_t> vecBytes) : CKeltorStream(pPool, std::move(vecBytes)) {}

  int32_t GetStreamType() const override { return STREAM_TYPE_READ; }
  // Bytes consumed so far by a stream over its own bytes.
  std::size_t GetPosition() const;

  using CKeltorStream::ApplyStream;
  bool ApplyStream(KeltorPtr<CKeltorValue>& rlvValue) override;
  bool ApplyStream(KeltorPtr<CKVObjectDef>& rlvObjDef) override;
  bool ApplyStream(KeltorPtr<CKVType>& rlvType) override;
  bool ApplyStream(CModuleID& rModuleID) override;
  bool ApplyStream(KeltorPtr<CKVString>& rlvString) override;

  // bLoadModuleIfNecessary: a module the peer announced but this pool has not loaded is loaded
  // (and must then exist); without it an unknown module reads as an empty ID.
  bool ReadModuleID(CModuleID& rModuleID, bool bLoadModuleIfNecessary);
  bool ReadType(KeltorPtr<CKVType>& rlvType);
  // Without loading, a definition of a module absent here reads as null.
  bool ReadObjectDef(KeltorPtr<CKVObjectDef>& rlvObjDef, bool bLoadModuleIfNecessary);
};
