// CSimpleType<T>: the record of one kind of T (a change-message kind, for T = CKeltorMessage) and
// the process-wide registry that gives each kind a small ID. A kind's record is a function-local
// static: it registers itself when first built and unregisters at process exit. Kinds are told
// apart by the record's address; the IDs only number them while the process runs.
//
//   const CSimpleType<CKeltorMessage>& CKMsg_Thing::GetStaticMessageType() {
//     static CSimpleType<CKeltorMessage> s_type("Thing");
//     return s_type;
//   }
//
// The registry is shared by every pool thread: it locks around each registration and look-up.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

template <typename T>
class CSimpleType {
 public:
  class CTypeMap {
   public:
    // The one registry of T's kinds, made on first use.
    static CTypeMap& Get();

    CTypeMap();
    CTypeMap(const CTypeMap&) = delete;
    CTypeMap& operator=(const CTypeMap&) = delete;

    // Refuses a record already registered ("Type %d %s was already registered.") or a name taken.
    bool Register(CSimpleType* pType);
    bool Unregister(CSimpleType* pType);

    bool IsValidID(int32_t nID) const;
    // Null for an ID that fails IsValidID, or a name never registered.
    const CSimpleType* GetType(int32_t nID) const;
    const CSimpleType* GetTypeByName(const std::string& strName) const;
    // One more than the highest ID in use or queued for reuse; not the number of records.
    int32_t GetNumIDs() const;

   private:
    bool IsValidIDLocked(int32_t nID) const;

    mutable std::mutex m_mutex;
    std::vector<CSimpleType*> m_vecTypes;  // by ID; null marks a free ID
    std::deque<int32_t> m_queFreeIDs;      // oldest freed first
    std::unordered_map<std::string, int32_t> m_mapIDByName;
    int32_t m_nNumIDs = 0;
  };

  // Registers itself in T's registry; a refusal is logged and leaves the ID at -1.
  explicit CSimpleType(const char* szName);
  // The same in another registry (a test's own), which must outlive the record.
  CSimpleType(const char* szName, CTypeMap* pMap);
  ~CSimpleType();
  CSimpleType(const CSimpleType&) = delete;
  CSimpleType& operator=(const CSimpleType&) = delete;

  int32_t GetID() const { return m_nID; }
  const std::string& GetName() const { return m_strName; }

 private:
  friend class CTypeMap;
  int32_t m_nID = -1;
  std::string m_strName;
  CTypeMap* m_pMap = nullptr;  // where the destructor unregisters it
};

class CKeltorMessage;
extern template class CSimpleType<CKeltorMessage>;
