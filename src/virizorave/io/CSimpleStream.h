// CSimpleStream: the smallest byte stream of the engine, under the value byte stream and the notice
// bodies. A derived class moves raw bytes; the members here move fixed-width values little-endian
// and strings as a uint32 byte count followed by the bytes, without terminator.
//
//   CSimpleStream_Memory stream;
//   stream.WriteValue<int32_t>(5);                 // 05 00 00 00
//   stream.WriteString(lvName.get());              // 03 00 00 00 61 62 63
//   int32_t n = 0; stream.ReadValue(n);
//   KeltorPtr<CKVString> lvText = stream.ReadString(pPool);   // the pool's interned string
//
// A read stream treats its bytes as outside input: a count larger than the bytes it can still
// supply (GetBytesLeftToRead) is refused before anything is allocated.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "virizorave/core/KeltorPtr.h"

class CKeltorPool;
class CKVString;

namespace keltor {

// The little-endian byte form of a fixed-width datum: kSize, Put and Get. Arithmetic types and
// enumerations have it here; a record that travels whole (a datagram header) adds its own.
template <typename T>
struct LittleEndian;

template <typename T>
  requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
struct LittleEndian<T> {
  static constexpr std::size_t kSize = sizeof(T);
  static void Put(const T& rValue, uint8_t* pb) {
    uint64_t u = 0;
    if constexpr (std::is_same_v<T, float>)
      u = std::bit_cast<uint32_t>(rValue);
    else if constexpr (std::is_same_v<T, double>)
      u = std::bit_cast<uint64_t>(rValue);
    else
      u = static_cast<uint64_t>(rValue);
    for (std::size_t i = 0; i < kSize; ++i) pb[i] = static_cast<uint8_t>(u >> (8 * i));
  }
  static T Get(const uint8_t* pb) {
    uint64_t u = 0;
    for (std::size_t i = 0; i < kSize; ++i) u |= static_cast<uint64_t>(pb[i]) << (8 * i);
    if constexpr (std::is_same_v<T, float>)
      return std::bit_cast<float>(static_cast<uint32_t>(u));
    else if constexpr (std::is_same_v<T, double>)
      return std::bit_cast<double>(u);
    else if constexpr (std::is_same_v<T, bool>)
      return u != 0;
    else
      return static_cast<T>(u);
  }
};

}  // namespace keltor

class CSimpleStream {
 public:
  CSimpleStream() = default;
  virtual ~CSimpleStream() = default;
  CSimpleStream(const CSimpleStream&) = delete;
  CSimpleStream& operator=(const CSimpleStream&) = delete;

  virtual bool WriteData(const void* pvData, std::size_t length) = 0;
  // Fills pvData with the next length bytes, or fails.
  virtual bool ReadData(void* pvData, std::size_t length) = 0;
  // How many bytes a reader can still take; SIZE_MAX when the stream cannot tell.
  virtual std::size_t GetBytesLeftToRead() const { return SIZE_MAX; }

  template <typename T>
  bool WriteValue(const T& rValue) {
    uint8_t ab[keltor::LittleEndian<T>::kSize];
    keltor::LittleEndian<T>::Put(rValue, ab);
    return WriteData(ab, sizeof(ab));
  }
  // All or nothing: a failed read leaves rValue as it was.
  template <typename T>
  bool ReadValue(T& rValue) {
    uint8_t ab[keltor::LittleEndian<T>::kSize];
    if (!ReadData(ab, sizeof(ab))) return false;
    rValue = keltor::LittleEndian<T>::Get(ab);
    return true;
  }

  bool WriteString(const CKVString* lvString);
  // Null when the bytes do not hold a whole string; an empty one gives the pool's shared empty
  // string. A string holding a NUL byte is refused: interned strings are C strings.
  KeltorPtr<CKVString> ReadString(CKeltorPool* pPool);
};

// A stream over bytes in memory: writes append, reads take from the front. Value streams that are
// not part of a connection (tests, saved values) run over one.
class CSimpleStream_Memory : public CSimpleStream {
 public:
  CSimpleStream_Memory() = default;
  explicit CSimpleStream_Memory(std::vector<uint8_t> vecBytes) : m_vecBytes(std::move(vecBytes)) {}

  bool WriteData(const void* pvData, std::size_t length) override;
  bool ReadData(void* pvData, std::size_t length) override;
  std::size_t GetBytesLeftToRead() const override { return m_vecBytes.size() - m_nPosition; }

  const std::vector<uint8_t>& GetBytes() const { return m_vecBytes; }
  std::size_t GetPosition() const { return m_nPosition; }

 private:
  std::vector<uint8_t> m_vecBytes;
  std::size_t m_nPosition = 0;
};
