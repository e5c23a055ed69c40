// CKeltorStream: the value byte stream. One object per direction applies itself to a value field by
// field; the same sequence of ApplyStream calls writes a value (CKeltorStream_Write) and fills it
// again (CKeltorStream_Read). Every field is little-endian and fixed-width:
//
//   bool ApplyStreamImpl(CKeltorStream& rStream) { return rStream.ApplyStream(m_fValue); }  // 4 bytes
//
// A read stream treats its bytes as outside input: a field the bytes cannot fill fails the call and
// leaves the field as it was, and a string count larger than what is left is refused before any
// allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "virizorave/core/KeltorPtr.h"
#include "ztcommon/CDate.h"
#include "ztcommon/ZTTextForms.h"

class CKeltorPool;
class CKVString;
class CKVType;

class CKeltorStream {
 public:
  static constexpr int32_t STREAM_TYPE_READ = 0;
  static constexpr int32_t STREAM_TYPE_WRITE = 1;

  explicit CKeltorStream(CKeltorPool* pPool) : m_pPool(pPool) {}
  virtual ~CKeltorStream() = default;
  CKeltorStream(const CKeltorStream&) = delete;
  CKeltorStream& operator=(const CKeltorStream&) = delete;

  virtual int32_t GetStreamType() const = 0;
  bool IsWriting() const { return GetStreamType() == STREAM_TYPE_WRITE; }
  // The pool values read from the stream are created in.
  CKeltorPool* GetPool() const { return m_pPool; }

  bool ApplyStream(bool& rbValue);                  // 1 byte
  bool ApplyStream(int32_t& rnValue);               // 4 bytes
  bool ApplyStream(int64_t& rn64Value);             // 8 bytes
  bool ApplyStream(float& rfValue);                 // 4 bytes, IEEE single
  bool ApplyStream(CColor& rColor);                 // 16 bytes: r, g, b, a
  bool ApplyStream(CDate& rDate);                   // 4 bytes: the day count, unchecked
  bool ApplyStream(CDateDuration& rDuration);       // 4 bytes
  bool ApplyStream(CFrustum& rFrustum);             // 24 bytes in field order
  bool ApplyStream(CZTVec2D& rVector);              // 8 bytes: x, y
  bool ApplyStream(CZTVec3D& rVector);              // 12 bytes: x, y, z
  // uint32 byte count, then the bytes; reading gives the pool's interned string.
  bool ApplyStream(KeltorPtr<CKVString>& rlvString);
  // int32 module number (-1: a built-in type) and int32 type ID; reading finds the pool's type.
  bool ApplyStream(KeltorPtr<CKVType>& rlvType);

 protected:
  // Writing takes nCount bytes from pBytes; reading fills them, or fails without touching them.
  virtual bool ApplyBytes(uint8_t* pBytes, std::size_t nCount) = 0;
  // Bytes still to be read; writers answer SIZE_MAX.
  virtual std::size_t BytesLeft() const = 0;

 private:
  bool ApplyUInt32(uint32_t& ru);
  bool ApplyFloats(float* const* ppValues, std::size_t nCount);

  CKeltorPool* m_pPool;
};

class CKeltorStream_Write : public CKeltorStream {
 public:
  explicit CKeltorStream_Write(CKeltorPool* pPool) : CKeltorStream(pPool) {}
  int32_t GetStreamType() const override { return STREAM_TYPE_WRITE; }
  const std::vector<uint8_t>& GetBytes() const { return m_vecBytes; }

 protected:
  bool ApplyBytes(uint8_t* pBytes, std::size_t nCount) override;
  std::size_t BytesLeft() const override { return SIZE_MAX; }

 private:
  std::vector<uint8_t> m_vecBytes;
};

class CKeltorStream_Read : public CKeltorStream {
 public:
  CKeltorStream_Read(CKeltorPool* pPool, std::vector<uint8_t> vecBytes)
      : CKeltorStream(pPool), m_vecBytes(std::move(vecBytes)) {}
  int32_t GetStreamType() const override { return STREAM_TYPE_READ; }
  std::size_t GetPosition() const { return m_nPosition; }

 protected:
  bool ApplyBytes(uint8_t* pBytes, std::size_t nCount) override;
  std::size_t BytesLeft() const override { return m_vecBytes.size() - m_nPosition; }

 private:
  std::vector<uint8_t> m_vecBytes;
  std::size_t m_nPosition = 0;
};
