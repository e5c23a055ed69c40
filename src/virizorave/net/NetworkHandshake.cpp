#include "virizorave/net/NetworkHandshake.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "virizorave/io/CSimpleStream.h"
#include "virizorave/net/CDatagramConnection.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

using namespace NetworkHandshake;

const std::set<uint32_t>& NetworkHandshake::GetValidVersions() {
  // A function-local static: a client thread and the listening thread may both come first.
  static const std::set<uint32_t> s_setValidVersions{0x01000101u};
  return s_setValidVersions;
}

std::string NetworkHandshake::VersionToString(uint32_t uiVersion) {
  char szText[32];
  std::snprintf(szText, sizeof(szText), "%d.%d.%d.%d", static_cast<int>((uiVersion >> 24) & 0xFF),
                static_cast<int>((uiVersion >> 16) & 0xFF), static_cast<int>((uiVersion >> 8) & 0xFF),
                static_cast<int>(uiVersion & 0xFF));
  return szText;
}

// Words go out and come in field by field in little-endian order; a run of them is one write.
static bool SendWords(CDatagramConnection* pConnection, const uint32_t* puiWords, std::size_t nCount) {
  std::array<uint8_t, 4 * (s_uiMaxVersions + 2)> abyBuffer;
  for (std::size_t i = 0; i < nCount; ++i) keltor::LittleEndian<uint32_t>::Put(puiWords[i], &abyBuffer[4 * i]);
  return pConnection->SendData(abyBuffer.data(), static_cast<int>(4 * nCount));
}

static bool SendWord(CDatagramConnection* pConnection, uint32_t uiWord) { return SendWords(pConnection, &uiWord, 1); }

static bool ReceiveWords(CDatagramConnection* pConnection, uint32_t* puiWords, std::size_t nCount) {
  std::array<uint8_t, 4 * s_uiMaxVersions> abyBuffer;
  if (!pConnection->ReceiveDataWithClockTimeout(abyBuffer.data(), static_cast<int>(4 * nCount),
                                                CNetworkConnection::HANDSHAKE_TIMEOUT))
    return false;
  for (std::size_t i = 0; i < nCount; ++i) puiWords[i] = keltor::LittleEndian<uint32_t>::Get(&abyBuffer[4 * i]);
  return true;
}

static bool ReceiveWord(CDatagramConnection* pConnection, uint32_t* puiWord) {
  return ReceiveWords(pConnection, puiWord, 1);
}

static bool SendPocketID(CDatagramConnection* pConnection, std::string_view svPocketID) {
  if (!ZT_CHECK_AS(svPocketID.size() <= s_uiMaxPocketIDLength, "uiLength <= s_uiMaxPocketIDLength")) return false;
  const auto uiLength = static_cast<uint32_t>(svPocketID.size());
  const uint32_t auiField[] = {s_uiPocketIDFormatVersion, uiLength};
  if (!SendWords(pConnection, auiField, 2)) {
    zt_LogCallFailed("pConnection->SendData(auiField, sizeof(auiField))");
    return false;
  }
  if (uiLength > 0 && !pConnection->SendData(svPocketID.data(), static_cast<int>(uiLength))) {
    zt_LogCallFailed("pConnection->SendData(svPocketID.data(), uiLength)");
    return false;
  }
  return true;
}

static bool ReceivePocketID(CDatagramConnection* pConnection) {
  uint32_t uiVersion = 0;
  if (!ReceiveWord(pConnection, &uiVersion)) {
    zt_LogCallFailed(
        "pConnection->ReceiveDataWithTimeout(&uiVersion, sizeof(uint32_t), CNetworkConnection::HANDSHAKE_TIMEOUT)");
    return false;
  }
  if (uiVersion != s_uiPocketIDFormatVersion) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Unknown version '%u'", uiVersion);
    return false;
  }
  uint32_t uiLength = 0;
  if (!ReceiveWord(pConnection, &uiLength)) {
    zt_LogCallFailed(
        "pConnection->ReceiveDataWithTimeout(&uiLength, sizeof(uint32_t), CNetworkConnection::HANDSHAKE_TIMEOUT)");
    return false;
  }
  if (uiLength == 0) return true;
  // The count is the peer's: a peer that asks this side to hold more is dropped.
  if (uiLength > s_uiMaxPocketIDLength) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Received a pocket id of %u bytes; at most %u are accepted.", uiLength,
           s_uiMaxPocketIDLength);
    pConnection->OnDisconnect();
    return false;
  }
  std::unique_ptr<char[]> szPocketID(new (std::nothrow) char[std::size_t{uiLength} + 1]);
  if (!szPocketID) {
    zt_LogCreationFailed("szPocketID.get()");
    return false;
  }
  if (!pConnection->ReceiveDataWithClockTimeout(szPocketID.get(), static_cast<int>(uiLength),
                                                CNetworkConnection::HANDSHAKE_TIMEOUT)) {
    zt_LogCallFailed(
        "pConnection->ReceiveDataWithTimeout(szPocketID.get(), uiLength, CNetworkConnection::HANDSHAKE_TIMEOUT)");
    return false;
  }
  // Read only to keep the byte stream in step: the session is the server's, not the client's.
  szPocketID[uiLength] = '\0';
  return true;
}

static EConnectResult SendHandshake(CDatagramConnection* pConnection) {
  const std::set<uint32_t>& rSetValidVersions = GetValidVersions();
  const auto uiVersionCount = static_cast<uint32_t>(std::min<std::size_t>(rSetValidVersions.size(), UINT32_MAX));
  if (!ZT_CHECK_AS(uiVersionCount <= s_uiMaxVersions, "objHandshake.m_uiVersionCount <= s_uiMaxVersions"))
    return CONNECTION_FAILED;
  const uint32_t auiHandshake[] = {s_uiPositiveHeader, uiVersionCount};
  if (!SendWords(pConnection, auiHandshake, 2)) {
    zt_LogCallFailed("pConnection->SendData(&objHandshake, sizeof(Handshake))");
    return CONNECTION_FAILED;
  }
  std::array<uint32_t, s_uiMaxVersions> auiVersions{};
  std::copy(rSetValidVersions.begin(), rSetValidVersions.end(), auiVersions.begin());
  if (!SendWords(pConnection, auiVersions.data(), uiVersionCount)) {
    zt_LogCallFailed("pConnection->SendData(auiVersions, objHandshake.m_uiVersionCount * sizeof(uint32_t))");
    return CONNECTION_FAILED;
  }
  uint32_t auiResponse[2] = {};
  if (!ReceiveWords(pConnection, auiResponse, 2)) {
    zt_LogCallFailed(
        "pConnection->ReceiveDataWithTimeout(&objResponse, sizeof(HandshakeResponse), "
        "CNetworkConnection::HANDSHAKE_TIMEOUT)");
    return CONNECTION_FAILED;
  }
  const uint32_t objVersion = auiResponse[1];
  if (!ZT_CHECK_AS(auiResponse[0] == s_uiPositiveHeader, "objResponse.m_uiHeader == s_uiPositiveHeader"))
    return CONNECTION_REJECTED;
  if (!ZT_CHECK(rSetValidVersions.find(objVersion) != rSetValidVersions.end())) return CONNECTION_FAILED;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Received version %s", VersionToString(objVersion).c_str());
  pConnection->SetVersion(objVersion);
  return CONNECTION_ACCEPTED;
}

static bool ReceiveHandshake(CDatagramConnection* pConnection) {
  uint32_t auiHandshake[2] = {};
  if (!ReceiveWords(pConnection, auiHandshake, 2)) {
    zt_LogCallFailed(
        "pConnection->ReceiveDataWithTimeout(&objHandshake, sizeof(Handshake), CNetworkConnection::HANDSHAKE_TIMEOUT)");
    return false;
  }
  if (!ZT_CHECK_AS(auiHandshake[0] == s_uiPositiveHeader, "objHandshake.m_uiHeader == s_uiPositiveHeader"))
    return false;
  const uint32_t uiVersionCount = auiHandshake[1];
  // An offer beyond the cap, or of nothing, is answered by dropping the peer.
  if (!ZT_CHECK_AS(uiVersionCount <= s_uiMaxVersions, "objHandshake.m_uiVersionCount <= s_uiMaxVersions") ||
      !ZT_CHECK_AS(uiVersionCount > 0, "objHandshake.m_uiVersionCount > 0")) {
    pConnection->OnDisconnect();
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Received %d versions.", static_cast<int>(uiVersionCount));
  std::array<uint32_t, s_uiMaxVersions> auiVersions{};
  if (!ReceiveWords(pConnection, auiVersions.data(), uiVersionCount)) {
    zt_LogCallFailed(
        "pConnection->ReceiveDataWithTimeout(auiVersions, objHandshake.m_uiVersionCount * sizeof(uint32_t), "
        "CNetworkConnection::HANDSHAKE_TIMEOUT)");
    return false;
  }
  const std::set<uint32_t>& rSetValidVersions = GetValidVersions();
  bool bFound = false;
  uint32_t uiChosen = 0;
  for (uint32_t nVersion = 0; nVersion < uiVersionCount; ++nVersion) {
    const uint32_t objVersion = auiVersions[nVersion];
    if (rSetValidVersions.find(objVersion) != rSetValidVersions.end() && (!bFound || objVersion > uiChosen)) {
      uiChosen = objVersion;
      bFound = true;
    }
  }
  const uint32_t auiResponse[] = {bFound ? s_uiPositiveHeader : s_uiNegativeHeader, uiChosen};
  if (!SendWords(pConnection, auiResponse, 2)) {
    zt_LogCallFailed("pConnection->SendData(&objResponse, sizeof(HandshakeResponse))");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Sent version %s", VersionToString(uiChosen).c_str());
  // Success even without a common version: the client ends the link, and the next read fails.
  pConnection->SetVersion(uiChosen);
  return true;
}

// The server's answer to a connection state: its header word, then, when positive, the reconnect id
// it gives the link. Reports name the caller.
static EConnectResult ReceiveStateAnswer(CDatagramConnection* pConnection, uint32_t* puiReconnectID,
                                         const char* szReconnectIDCall, const zt::LogSite& site) {
  uint32_t uiResponse = 0;
  if (!ReceiveWord(pConnection, &uiResponse)) {
    zt_LogCallFailed(
        "pConnection->ReceiveDataWithTimeout(&uiResponse, sizeof(uint32_t), CNetworkConnection::HANDSHAKE_TIMEOUT)",
        site);
    return CONNECTION_FAILED;
  }
  if (uiResponse != s_uiPositiveHeader) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Received negative response 0x%08X to connection state.",
              uiResponse);
    return CONNECTION_REJECTED;
  }
  if (!ReceiveWord(pConnection, puiReconnectID)) {
    zt_LogCallFailed(szReconnectIDCall, site);
    return CONNECTION_FAILED;
  }
  return CONNECTION_ACCEPTED;
}

static EConnectResult SendNewConnectionState(CDatagramConnection* pConnection, uint32_t* puiReconnectID) {
  if (!SendWord(pConnection, CONNECTION_STATE_NEW)) {
    zt_LogCallFailed("pConnection->SendData(&uState, sizeof(uint32_t))");
    return CONNECTION_FAILED;
  }
  const EConnectResult eAnswer = ReceiveStateAnswer(
      pConnection, puiReconnectID,
      "pConnection->ReceiveDataWithTimeout(puiReconnectID, sizeof(uint32_t), CNetworkConnection::HANDSHAKE_TIMEOUT)",
      zt::LogSite());
  if (eAnswer != CONNECTION_ACCEPTED) return eAnswer;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Received reconnect ID %d from remote", static_cast<int>(*puiReconnectID));
  return CONNECTION_ACCEPTED;
}

static EConnectResult SendReconnectState(CDatagramConnection* pConnection, uint32_t uiReconnectID,
                                         uint32_t* puiNewReconnectID, uint32_t* puiLastDatagramIDReceivedByRemote) {
  const uint32_t auiState[] = {CONNECTION_STATE_RESUMED, uiReconnectID, pConnection->GetLastDatagramIDReceived()};
  if (!SendWords(pConnection, auiState, 3)) {
    zt_LogCallFailed("pConnection->SendData(auiState, sizeof(auiState))");
    return CONNECTION_FAILED;
  }
  const EConnectResult eAnswer = ReceiveStateAnswer(pConnection, puiNewReconnectID,
                                                    "pConnection->ReceiveDataWithTimeout(puiNewReconnectID, "
                                                    "sizeof(uint32_t), CNetworkConnection::HANDSHAKE_TIMEOUT)",
                                                    zt::LogSite());
  if (eAnswer != CONNECTION_ACCEPTED) return eAnswer;
  if (!ReceiveWord(pConnection, puiLastDatagramIDReceivedByRemote)) {
    zt_LogCallFailed(
        "pConnection->ReceiveDataWithTimeout(puiLastDatagramIDReceivedByRemote, sizeof(uint32_t), "
        "CNetworkConnection::HANDSHAKE_TIMEOUT)");
    return CONNECTION_FAILED;
  }
  return CONNECTION_ACCEPTED;
}

static bool ReceiveConnectionState(CDatagramConnection* pConnection, bool* pbIsReconnect, uint32_t* puiReconnectID,
                                   uint32_t* puiLastDatagramIDReceivedByRemote) {
  uint32_t uState = 0;
  if (!ReceiveWord(pConnection, &uState)) {
    zt_LogCallFailed(
        "pConnection->ReceiveDataWithTimeout(&uState, sizeof(uint32_t), CNetworkConnection::HANDSHAKE_TIMEOUT)");
    return false;
  }
  switch (uState) {
    case CONNECTION_STATE_NEW: {
      const uint32_t auiAnswer[] = {s_uiPositiveHeader, pConnection->IssueReconnectID()};
      if (!SendWords(pConnection, auiAnswer, 2)) {
        zt_LogCallFailed("pConnection->SendData(auiAnswer, sizeof(auiAnswer))");
        return false;
      }
      *pbIsReconnect = false;
      return true;
    }
    case CONNECTION_STATE_RESUMED: {
      // The answer comes from the server's resume pass, once it has looked the token up.
      uint32_t auiResume[2] = {};
      if (!ReceiveWords(pConnection, auiResume, 2)) {
        zt_LogCallFailed(
            "pConnection->ReceiveDataWithTimeout(auiResume, sizeof(auiResume), CNetworkConnection::HANDSHAKE_TIMEOUT)");
        return false;
      }
      *puiReconnectID = auiResume[0];
      *puiLastDatagramIDReceivedByRemote = auiResume[1];
      *pbIsReconnect = true;
      return true;
    }
    default:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Unexpected connection state %d", static_cast<int>(uState));
      if (!SendWord(pConnection, s_uiNegativeHeader))
        zt_LogCallFailed("pConnection->SendData(&s_uiNegativeHeader, sizeof(uint32_t))");
      return false;
  }
}

EConnectResult NetworkHandshake_Connect(CDatagramConnection* pConnection, std::string_view svPocketID,
                                        uint32_t* puiReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pConnection) || !ZT_CHECK_HANDED_IN(puiReconnectID)) return CONNECTION_FAILED;
  if (!SendPocketID(pConnection, svPocketID)) return CONNECTION_FAILED;
  if (const EConnectResult eResult = SendHandshake(pConnection); eResult != CONNECTION_ACCEPTED) return eResult;
  return SendNewConnectionState(pConnection, puiReconnectID);
}

EConnectResult NetworkHandshake_Reconnect(CDatagramConnection* pConnection, std::string_view svPocketID,
                                          uint32_t uiReconnectID, uint32_t* puiNewReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pConnection) || !ZT_CHECK_HANDED_IN(puiNewReconnectID)) return CONNECTION_FAILED;
  if (!SendPocketID(pConnection, svPocketID)) return CONNECTION_FAILED;
  if (const EConnectResult eResult = SendHandshake(pConnection); eResult != CONNECTION_ACCEPTED) return eResult;
  uint32_t uiNewReconnectID = 0;
  uint32_t uLastDatagramIDReceivedByRemote = CDatagramConnection::INVALID_DATAGRAM_ID;
  const EConnectResult eResult =
      SendReconnectState(pConnection, uiReconnectID, &uiNewReconnectID, &uLastDatagramIDReceivedByRemote);
  if (eResult != CONNECTION_ACCEPTED) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "eResult=%d", static_cast<int>(eResult));
    return eResult;
  }
  if (!pConnection->SendCachedDatagrams(uLastDatagramIDReceivedByRemote)) {
    zt_LogCallFailed("pConnection->SendCachedDatagrams(uLastDatagramIDReceivedByRemote)");
    return CONNECTION_REJECTED;
  }
  *puiNewReconnectID = uiNewReconnectID;
  return CONNECTION_ACCEPTED;
}

bool NetworkHandshake_Accept(CDatagramConnection* pConnection, bool* pbIsReconnect, uint32_t* puiReconnectID,
                             uint32_t* puiLastDatagramIDReceivedByRemote) {
  if (!ZT_CHECK_HANDED_IN(pConnection) || !ZT_CHECK_HANDED_IN(pbIsReconnect) || !ZT_CHECK_HANDED_IN(puiReconnectID) ||
      !ZT_CHECK_HANDED_IN(puiLastDatagramIDReceivedByRemote))
    return false;
  return ReceivePocketID(pConnection) && ReceiveHandshake(pConnection) &&
         ReceiveConnectionState(pConnection, pbIsReconnect, puiReconnectID, puiLastDatagramIDReceivedByRemote);
}

bool NetworkHandshake_ConfirmReconnect(CDatagramConnection* pConnection, uint32_t uiLastDatagramIDReceivedByRemote) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  // A fresh token: the one just quoted is spent.
  const uint32_t auiAnswer[] = {s_uiPositiveHeader, pConnection->IssueReconnectID(),
                                pConnection->GetLastDatagramIDReceived()};
  if (!SendWords(pConnection, auiAnswer, 3)) {
    zt_LogCallFailed("pConnection->SendData(auiAnswer, sizeof(auiAnswer))");
    return false;
  }
  if (!pConnection->SendCachedDatagrams(uiLastDatagramIDReceivedByRemote)) {
    zt_LogCallFailed("pConnection->SendCachedDatagrams(uiLastDatagramIDReceivedByRemote)");
    return false;
  }
  return true;
}

bool NetworkHandshake_RejectReconnect(CDatagramConnection* pConnection) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  if (!SendWord(pConnection, s_uiNegativeHeader)) {
    zt_LogCallFailed("pConnection->SendData(&s_uiNegativeHeader, sizeof(uint32_t))");
    return false;
  }
  return true;
}
