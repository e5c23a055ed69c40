// A host for in-process tests of what the library hands to the host and asks of it: every
// allocation and free service is real and tracked, the record free services free what the records
// hold the way a host program does, and the request services record their arguments.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "trelmar/CExtClient.h"
#include "trelmar/CExtServer.h"
#include "trelmar/TR2Extension.h"
#include "trelmar/TR2Interface.h"

class CAdapterBindingTestPeer {
 public:
  static void Bind(CExtServer& rServer, TE2Server* pHandle) { rServer.m_pTE2Server = pHandle; }
  static void Bind(CExtClient& rClient, TE2Client* pHandle) { rClient.m_pTEClient = pHandle; }
};

namespace zt::test {

class ServiceHost {
 public:
  ServiceHost() {
    table.size = sizeof(TRFuncs);
    table.version = TR2_MINOR_VERSION;
    table.pvHostContext = this;
    table.TR2_AllocString = [](void* pv, size_t nLength) -> char* {
      return static_cast<char*>(Self(pv)->Alloc(nLength + 1, Self(pv)->bRefuseStrings));
    };
    table.TR2_FreeString = [](void* pv, char* sz) { return Self(pv)->Free(sz); };
    table.TR2_AllocAttrDefArray = [](void* pv, uint32_t n) {
      return static_cast<TE2AttrDef*>(Self(pv)->AllocArray(n * sizeof(TE2AttrDef)));
    };
    table.TR2_FreeAttrDefArray = [](void* pv, uint32_t n, TE2AttrDef* arr) { return Self(pv)->FreeDefs(n, arr); };
    table.TR2_AllocUserDataArray = [](void* pv, uint32_t n) {
      return static_cast<TE2UserData*>(Self(pv)->AllocArray(n * sizeof(TE2UserData)));
    };
    table.TR2_FreeUserDataArray = [](void* pv, uint32_t n, TE2UserData* arr) {
      ServiceHost* pHost = Self(pv);
      pHost->CheckCount(n, arr);
      for (uint32_t i = 0; arr && i < n; ++i) {
        pHost->Free(arr[i].m_szUserName);
        pHost->Free(arr[i].m_szUserID);
        pHost->FreeValues(arr[i].m_nAttrValueCount, arr[i].m_arrAttrValues);
      }
      return pHost->Free(arr);
    };
    table.TR2_AllocAttrValueArray = [](void* pv, uint32_t n) {
      return static_cast<TE2AttrValue*>(Self(pv)->AllocArray(n * sizeof(TE2AttrValue)));
    };
    table.TR2_FreeAttrValueArray = [](void* pv, uint32_t n, TE2AttrValue* arr) {
      return Self(pv)->FreeValues(n, arr);
    };
    table.TR2_GetOperationStatus = [](void* pv, TR2Operation) { return Self(pv)->nOperationStatus; };
    table.TR2_FinishOperation = [](void* pv, TR2Operation pvOperation) {
      Self(pv)->vecFinished.push_back(pvOperation);
      return Self(pv)->bFinishResult;
    };
    table.TR2_NotifyClientWantsToStop = [](void* pv, TE2Client*) { return Self(pv)->Call("client stop"); };
    table.TR2_NotifyServerWantsToStop = [](void* pv, TE2Server*) { return Self(pv)->Call("server stop"); };
    table.TR2_RequestSave = [](void* pv, TE2Server*, const char* szName, const char* szDesc, int32_t nID) {
      Self(pv)->Call("save " + std::string(szName) + "/" + szDesc + "/" + std::to_string(nID));
      return Self(pv)->pvOperation;
    };
    table.TR2_RequestAutoSave = [](void* pv, TE2Server*, const char* szName, const char* szDesc, int32_t nMax,
                                   int32_t nID) {
      Self(pv)->Call("autosave " + std::string(szName) + "/" + szDesc + "/" + std::to_string(nMax) + "/" +
                     std::to_string(nID));
      return Self(pv)->pvOperation;
    };
    table.TR2_SuspendPocket = [](void* pv, TE2Server*, const TR2AutoResumeTime* pTime) {
      Self(pv)->vecSuspends.push_back(pTime ? std::optional<TR2AutoResumeTime>(*pTime) : std::nullopt);
      return true;
    };
    table.TR2_LogMessage = [](void*, int32_t, const char*, const char*, int32_t, const char*) { return true; };
    table.TR2_GetProxyCredentials = [](void* pv, const char* szHost, const char* szRealm, TR2ProxyCredentials* p) {
      return Self(pv)->fnCredentials(szHost, szRealm, p);
    };
    table.TR2_GetProxyServerForURL = [](void* pv, const char* szURL) -> char* {
      ServiceHost* pHost = Self(pv);
      pHost->Call(std::string("proxy for ") + szURL);
      return pHost->strProxyAnswer ? pHost->HostString(pHost->strProxyAnswer->c_str()) : nullptr;
    };
    table.TR2_SetClientExitCode = [](void* pv, TE2Client*, int32_t n) {
      return Self(pv)->Call("client exit " + std::to_string(n));
    };
    table.TR2_SetServerExitCode = [](void* pv, TE2Server*, int32_t n) {
      return Self(pv)->Call("server exit " + std::to_string(n));
    };
    table.TR2_SetClientFailErrorCode = [](void* pv, TE2Client*, int32_t n) {
      return Self(pv)->Call("client fail " + std::to_string(n));
    };
    table.TR2_SetServerFailErrorCode = [](void* pv, TE2Server*, int32_t n) {
      return Self(pv)->Call("server fail " + std::to_string(n));
    };
  }
  ~ServiceHost() { EXPECT_TRUE(setLive.empty()) << setLive.size() << " host blocks were never freed"; }
  ServiceHost(const ServiceHost&) = delete;
  ServiceHost& operator=(const ServiceHost&) = delete;

  char* HostString(const char* sz) {
    char* szCopy = static_cast<char*>(Alloc(std::strlen(sz) + 1, false));
    std::strcpy(szCopy, sz);
    return szCopy;
  }
  bool Free(void* pv) {
    if (!pv) return true;
    if (!setLive.erase(pv)) {
      ADD_FAILURE() << "freed a block the host never handed out (or freed it twice)";
      return false;
    }
    std::free(pv);
    return true;
  }
  bool FreeValues(uint32_t n, TE2AttrValue* arr) {
    CheckCount(n, arr);
    for (uint32_t i = 0; arr && i < n; ++i) {
      Free(arr[i].m_szValue);
      Free(arr[i].m_szDisplay);
    }
    return Free(arr);
  }
  bool FreeDefs(uint32_t n, TE2AttrDef* arr) {
    CheckCount(n, arr);
    for (uint32_t i = 0; arr && i < n; ++i) {
      for (char* sz : {arr[i].m_szType, arr[i].m_szName, arr[i].m_szDisplayName, arr[i].m_szMinValue,
                       arr[i].m_szMaxValue})
        Free(sz);
      FreeValues(arr[i].m_nValidValueCount, arr[i].m_arrValidValues);
    }
    return Free(arr);
  }
  void FreeServerData(TE2ServerData& r) {
    Free(r.m_szServerAddress);
    table.TR2_FreeUserDataArray(this, r.m_nUserCount, r.m_arrUsers);
    FreeDefs(r.m_nServerAttributeCount, r.m_arrServerAttributes);
    FreeValues(r.m_nServerAttributeCount, r.m_arrServerAttrValues);
    FreeDefs(r.m_nUserAttributeCount, r.m_arrUserAttributes);
  }
  void FreeClientData(TE2ClientData& r) {
    FreeDefs(r.m_nAttributeCount, r.m_arrAttributes);
    FreeValues(r.m_nAttributeCount, r.m_arrAttrValues);
  }
  std::size_t LiveBlocks() const { return setLive.size(); }

  TRFuncs table{};
  // Array allocations succeed this many times more, then fail; negative: never fail.
  int nArraysBeforeRefusal = -1;
  bool bRefuseStrings = false;
  int32_t nOperationStatus = 1;
  bool bFinishResult = true;
  TR2Operation pvOperation = nullptr;
  std::optional<std::string> strProxyAnswer;
  std::function<bool(const char*, const char*, TR2ProxyCredentials*)> fnCredentials =
      [](const char*, const char*, TR2ProxyCredentials*) { return false; };
  std::vector<std::string> vecCalls;
  std::vector<std::optional<TR2AutoResumeTime>> vecSuspends;
  std::vector<TR2Operation> vecFinished;
  // A count above 0 with a null array: a host walking the array would crash.
  int nNullArraysWithCount = 0;

 private:
  static ServiceHost* Self(void* pv) { return static_cast<ServiceHost*>(pv); }
  void* Alloc(size_t nBytes, bool bRefuse) {
    if (bRefuse) return nullptr;
    void* pv = std::calloc(1, nBytes ? nBytes : 1);
    setLive.insert(pv);
    return pv;
  }
  void* AllocArray(size_t nBytes) {
    if (nArraysBeforeRefusal == 0) return nullptr;
    if (nArraysBeforeRefusal > 0) --nArraysBeforeRefusal;
    return Alloc(nBytes, false);
  }
  void CheckCount(uint32_t n, const void* arr) {
    if (n > 0 && !arr) ++nNullArraysWithCount;
  }
  bool Call(const std::string& str) {
    vecCalls.push_back(str);
    return true;
  }
  std::set<void*> setLive;
};

// The extension started on a service host, stopped again at the end of the scope.
class StartedOn {
 public:
  explicit StartedOn(ServiceHost& rHost) {
    m_funcs.size = sizeof(TE2Funcs);
    m_bStarted = keltor::trelmar::InitExtension(&rHost.table, &m_funcs);
  }
  ~StartedOn() { keltor::trelmar::CleanupExtension(); }
  bool Started() const { return m_bStarted; }

 private:
  TE2Funcs m_funcs{};
  bool m_bStarted = false;
};

}  // namespace zt::test
