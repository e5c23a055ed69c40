// CNameSpace: the name space of one loaded module. This is the part module identifiers rely on:
// the module number, its name, its pool and the references counted per load state, so that a name
// space can tell how many references were taken in each stage of loading.
//
//   int32_t nLoadState = -1;            // -1: the current load state
//   pNameSpace->AddRef(nLoadState);     // nLoadState now names the state the reference counts in
//   pNameSpace->Release(nLoadState);
#pragma once

#include <cstdint>
#include <vector>

#include "ztcommon/CZTString.h"

// -- instantiation table --
#include <memory>

#include "virizorave/objects/CKVPropList.h"

class CInstTable;
// -- end instantiation table --

class CKeltorPool;

class CNameSpace {
 public:
  static constexpr int32_t LOAD_STATE_START = 0;

  CNameSpace(CKeltorPool* pPool, int32_t nModuleID, const char* szName)
      : m_nModuleID(nModuleID), m_pPool(pPool), m_strName(szName ? szName : "") {}
  CNameSpace(const CNameSpace&) = delete;
  CNameSpace& operator=(const CNameSpace&) = delete;

  void AddRef(int32_t& rLoadState);
  void Release(int32_t nLoadState);

  int32_t GetLoadState() const { return m_nLoadState; }
  void SetLoadState(int32_t nLoadState) { m_nLoadState = nLoadState; }
  int32_t GetTotalRefCount() const { return m_nTotalRefCount; }
  int32_t GetLoadRefCount(int32_t nLoadState) const;

  CKeltorPool* GetPool() const { return m_pPool; }
  const char* GetNameCStr() const { return m_strName.c_str(); }

  int32_t m_nModuleID;

  // -- replication: the module's version information, which peers compare as its signature --
  const char* GetVersionInfoCStr() const { return m_strVersionInfo.c_str(); }
  void SetVersionInfo(const char* szVersionInfo) { m_strVersionInfo = szVersionInfo ? szVersionInfo : ""; }

  // -- instantiation table: the module's named instances, and the module value whose properties
  // hold them (null until the module's value is made) --
  const std::shared_ptr<CInstTable>& GetInstTable() const { return m_spInstTable; }
  CKVPropList* GetModuleValue() const { return m_lvModule.get(); }
  void SetModuleValue(CKVPropList* lvModule) { m_lvModule = lvModule; }
  // -- end instantiation table --

 private:
  CKeltorPool* m_pPool;
  CZTString m_strName;
  int32_t m_nLoadState = LOAD_STATE_START;
  int32_t m_nTotalRefCount = 0;
  std::vector<int32_t> m_vecLoadRefCounts;
  CZTString m_strVersionInfo;  // replication

  // -- instantiation table: declared last, so that the descriptions it holds, which count
  // references on this name space, are let go while the counts still exist --
  std::shared_ptr<CInstTable> MakeInstTable();
  KeltorPtr<CKVPropList> m_lvModule;
  std::shared_ptr<CInstTable> m_spInstTable = MakeInstTable();
  // -- end instantiation table --
};
