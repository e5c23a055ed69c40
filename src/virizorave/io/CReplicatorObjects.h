// CReplicatorObjects: the object part of a replicator. It writes and reads the property value
// records of slots: one int32 record type, then what the type carries:
//
//   0  nothing (no value the peer can hold)      2  uint32 replication ID, then the object
//   1  the value through the value stream        3  a template reference
//                                                4  uint32 replication ID of a referenced object
//
//   rObjects.WriteNewPropValueToStream(&stream, pPropData, -1);   // -1: a single slot's value
//
// Replication states of objects, their IDs and listening to local objects come later; until then
// no local object is ready to be written, so an object value goes out as record type 0, and the
// records that name replicated objects are refused when read.
#pragma once

#include <cstdint>

class CDispatcher;
class CKeltorMessage;
class CKeltorStream;
class CKeltorValue;
class CReplicator;
class PropData;

class CReplicatorObjects {
 public:
  static constexpr uint32_t INVALID_OBJECT_REPL_ID = 0xFFFFFFFFu;
  enum EPropValueStreamType : int32_t {
    STREAM_TYPE_NONE = 0,
    STREAM_TYPE_VALUE = 1,
    STREAM_TYPE_OBJECT = 2,
    STREAM_TYPE_TEMPLATE_REF = 3,
    STREAM_TYPE_OBJECT_REF = 4,
  };

  // Objects read inside the values of objects being read: the peer's bytes choose the depth, and
  // each level costs stack, so a deeper record is refused.
  static constexpr int32_t MAX_OBJECT_READ_DEPTH = 64;

  // bForServer: this end draws object replication IDs from the upper half of the range.
  explicit CReplicatorObjects(bool bForServer);
  ~CReplicatorObjects();
  CReplicatorObjects(const CReplicatorObjects&) = delete;
  CReplicatorObjects& operator=(const CReplicatorObjects&) = delete;

  bool AttachReplicator(CReplicator* pReplicator);
  bool DetachReplicator(CReplicator* pReplicator);
  CReplicator* GetReplicator() const { return m_pReplicator; }
  bool IsForServer() const { return m_bForServer; }

  // The new-value record of the slot's content at nIndex (-1: a single slot's value).
  bool WriteNewPropValueToStream(CKeltorStream* pStream, PropData* pPropData, int32_t nIndex);
  bool ReadNewPropValueFromStream(CKeltorStream* pStream, PropData* pPropData, int32_t nIndex);

  static bool SetPropValue(PropData* pPropData, int32_t nIndex, CKeltorValue* kvValue);
  // An index the slot does not hold is left alone, with true.
  static bool ResetPropValue(PropData* pPropData, int32_t nIndex);

  // A change message of a watched object, from the pool's replicator message target.
  bool HandleMessage(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);

 private:
  // Which half of the ID range this end's objects take, once they take IDs.
  bool m_bForServer;
  int32_t m_nObjectReadDepth = 0;
  CReplicator* m_pReplicator = nullptr;
};
