// CNoticeStation: the identity of a client's end of a link as the server sees it, held through
// shared pointers; each transport has its own kind.
#pragma once

#include <memory>
#include <string>

class CNoticeStation {
 public:
  CNoticeStation() = default;
  virtual ~CNoticeStation() = default;
  CNoticeStation(const CNoticeStation&) = delete;
  CNoticeStation& operator=(const CNoticeStation&) = delete;

  virtual bool Equals(const std::shared_ptr<CNoticeStation>& spOther) const = 0;
  // Fills and returns rstrDescription with a short text naming the station.
  virtual std::string& GetDescription(std::string& rstrDescription) const = 0;
};

// The station of the in-process link: the server's end or the client's.
class CNoticeStation_Local : public CNoticeStation {
 public:
  explicit CNoticeStation_Local(bool bServer) : m_bServer(bServer) {}
  bool IsServer() const { return m_bServer; }
  // REQUIRES: spOther, when not null, is a CNoticeStation_Local (stations of one link are alike).
  bool Equals(const std::shared_ptr<CNoticeStation>& spOther) const override;
  std::string& GetDescription(std::string& rstrDescription) const override;

 private:
  bool m_bServer;
};
