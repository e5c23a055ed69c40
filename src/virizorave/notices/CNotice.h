// CNotice: one typed message from one pool to the pool at the other end of a notice connection.
// A notice class writes its own body; on the wire a notice is one datagram, an 8-byte header
// {type, body size} and then the body. The receiving side builds no notice object: it looks the
// type up in the process-wide registry and runs the class's static read function, which reads the
// body and applies the notice at once through the connection it came from.
//
//   class CNotice_Hello : public CNotice {
//    public:
//     CNotice_Hello() : CNotice(kType) {}
//     bool WriteNoticeToStream(CNoticeConnection*, CSimpleStream* pStream) override { ... }
//     static bool ReadNoticeFromStream(CNoticeConnection* pConnection, CSimpleStream* pStream);
//   };
//   static CNoticeTypeRegistration s_regHello(kType, "Hello", &CNotice_Hello::ReadNoticeFromStream);
//
// The registry is filled during static initialisation and only read afterwards: registering while
// notices are read is not supported.
#pragma once

#include <cstdint>
#include <string>

#include "virizorave/io/CDoubleBufferedStream.h"

class CNoticeConnection;
class CSimpleStream;

using PFReadNoticeFromStream = bool (*)(CNoticeConnection* pConnection, CSimpleStream* pStream);

// A registry entry; an unregistered type's entry keeps a null read function.
struct CNoticeTypeInfo {
  PFReadNoticeFromStream m_pfReadNoticeFromStream = nullptr;
  std::string m_strName;
};

class CNotice {
 public:
  explicit CNotice(uint32_t uiType) : m_uiType(uiType) {}
  virtual ~CNotice() = default;
  CNotice(const CNotice&) = delete;
  CNotice& operator=(const CNotice&) = delete;

  uint32_t GetType() const { return m_uiType; }
  // Writes the body; pConnection lets a writer reach the connection's replicator.
  virtual bool WriteNoticeToStream(CNoticeConnection* pConnection, CSimpleStream* pStream) = 0;

  // Runs the registered read function of the type on the body.
  static bool ReadNoticeFromStream(uint32_t uiType, CNoticeConnection* pConnection, CSimpleStream* pStream);
  // The first registration of a type stays; a second one fails.
  static bool RegisterNoticeType(uint32_t uiType, const char* szName, PFReadNoticeFromStream pfReadNoticeFromStream);
  static bool UnregisterNoticeType(uint32_t uiType);
  // The entry of a type, null when the type was never registered (unregistering keeps an empty
  // entry).
  static const CNoticeTypeInfo* FindNoticeType(uint32_t uiType);

 private:
  uint32_t m_uiType;
};

// Registers a type for the life of the library.
class CNoticeTypeRegistration {
 public:
  CNoticeTypeRegistration(uint32_t uiType, const char* szName, PFReadNoticeFromStream pfReadNoticeFromStream);
  ~CNoticeTypeRegistration();
  CNoticeTypeRegistration(const CNoticeTypeRegistration&) = delete;
  CNoticeTypeRegistration& operator=(const CNoticeTypeRegistration&) = delete;

 private:
  uint32_t m_uiType;
};

// What a connection's notice writer hands the datagram writer.
struct NoticeWriteUserData {
  CNotice* m_pNotice = nullptr;
  CNoticeConnection* m_pConnection = nullptr;
};

// The body writer of a notice datagram: writes the notice of pvUserData (a NoticeWriteUserData)
// into the buffer through a CSimpleStream_WriteDoubleBuffered.
bool CallbackWriteNoticeToBuffer(CDoubleBufferedStream::CBuffer* pBuffer, void* pvUserData);
