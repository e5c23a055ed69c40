// The fixed exchange that opens every TCP notice link, after the byte link is up and before the
// first datagram: the client names its pocket id, both ends agree on a protocol version, and the
// client opens a new link or resumes one that dropped (each end then learning which datagrams the
// other has received, so that the rest go out again).
//
//   // client                                             // server (listening thread)
//   uint32_t uiReconnectID = 0;                            bool bReconnect = false;
//   NetworkHandshake_Connect(&conn, "pocket-7",           uint32_t uiID = 0, uiLast = 0;
//                            &uiReconnectID);              NetworkHandshake_Accept(&conn, &bReconnect,
//                                                                                  &uiID, &uiLast);
//
// Every field is a little-endian 32-bit word except the pocket id's bytes; every read waits at most
// HANDSHAKE_TIMEOUT on the connection's clock. The calls block on the calling thread and take no
// lock of their own. A peer that offers more than the caps below (or no version at all) is
// dropped unanswered.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

class CDatagramConnection;

enum EConnectResult : int32_t {
  CONNECTION_ACCEPTED = 0,
  CONNECTION_NOT_APPLICABLE = 1,
  CONNECTION_FAILED = 2,
  CONNECTION_REJECTED = 3,
};

namespace NetworkHandshake {

inline constexpr uint32_t s_uiPositiveHeader = 0x4B485331u;
inline constexpr uint32_t s_uiNegativeHeader = 0x4B48534Eu;
inline constexpr uint32_t s_uiMaxVersions = 512;
inline constexpr uint32_t s_uiPocketIDFormatVersion = 0;
// The longest pocket id either side sends or reads.
inline constexpr uint32_t s_uiMaxPocketIDLength = 4096;

inline constexpr uint32_t CONNECTION_STATE_NEW = 0;
inline constexpr uint32_t CONNECTION_STATE_RESUMED = 1;

// The protocol versions this process speaks (one: 1.0.1.1), built once and shared by both ends.
const std::set<uint32_t>& GetValidVersions();
// "%d.%d.%d.%d", most significant part first.
std::string VersionToString(uint32_t uiVersion);

}  // namespace NetworkHandshake

// Client, new link. Fills *puiReconnectID with the token the server handed out.
EConnectResult NetworkHandshake_Connect(CDatagramConnection* pConnection, std::string_view svPocketID,
                                        uint32_t* puiReconnectID);
// Client, resumed link: quotes uiReconnectID and, when the server confirms, sends again what the
// server lacks. *puiNewReconnectID changes only on CONNECTION_ACCEPTED.
EConnectResult NetworkHandshake_Reconnect(CDatagramConnection* pConnection, std::string_view svPocketID,
                                          uint32_t uiReconnectID, uint32_t* puiNewReconnectID);

// Server, every incoming link. A new link is answered at once with a fresh reconnect token; a
// resume only reports the token quoted and the client's last datagram received (the answer is
// ConfirmReconnect or RejectReconnect). The out values other than *pbIsReconnect stay untouched
// on a new link.
bool NetworkHandshake_Accept(CDatagramConnection* pConnection, bool* pbIsReconnect, uint32_t* puiReconnectID,
                             uint32_t* puiLastDatagramIDReceivedByRemote);
// Server, on the old connection once it holds the new link: a fresh token, this end's last
// datagram received, then every cached datagram the client lacks.
bool NetworkHandshake_ConfirmReconnect(CDatagramConnection* pConnection, uint32_t uiLastDatagramIDReceivedByRemote);
bool NetworkHandshake_RejectReconnect(CDatagramConnection* pConnection);
