// CInstTable: a name space's instantiation table, the module's named instances (the objects its
// documents declare at top level with a name). Each instance gets a stable index and an entry with
// its name and, once built, its object description; the load phases run in this order:
//
//   spTable->AddInstBlueprint(lvFileName, lvBlueprint);  // per named object, while reading
//   spTable->ProcessInstNames();     // indices, module properties (null values), name index
//   spTable->BuildInsts();           // descriptions; each hands its prototypes back to the table
//   spTable->ProcessPrototypes();    // the descriptions' prototypes, now that all are built
//   int32_t nIndex = spTable->GetInstIndex(lvName);      // -1 for an unknown name
//
// Names are interned strings and are compared by identity. No phase undoes what it did before a
// failure; the name space resets the table with ClearTable.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "virizorave/core/CListSet.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/objects/CInstTableEntry.h"

class CNameSpace;

namespace keltor::listset {
template <>
struct EltName<CInstTableEntry> {
  static constexpr const char* kText = "class CInstTableEntry";
};
}  // namespace keltor::listset

class CInstTable {
 public:
  enum EProcessState : int32_t {
    PROCESS_STATE_READING_INSTS = 0,
    PROCESS_STATE_NAMES = 1,
    PROCESS_STATE_BUILT = 2,
    PROCESS_STATE_PROTOTYPES = 3,
  };

  static std::shared_ptr<CInstTable> Create(CNameSpace* pNameSpace);

  explicit CInstTable(CNameSpace* pNameSpace);
  ~CInstTable();
  CInstTable(const CInstTable&) = delete;
  CInstTable& operator=(const CInstTable&) = delete;

  EProcessState GetProcessState() const { return m_eProcessState; }
  bool IsValidInstIndex(int32_t nInstIndex) const;
  int32_t GetInstIndex(CKVString* lvStrName) const;
  // Neither takes a reference.
  CKVObjectDesc* GetObjectDesc(int32_t nInstIndex) const;
  CKVObjectDesc* GetObjectDesc(CKVString* lvStrName) const;

  // Drops every description; names, indices and module properties stay.
  bool ClearObjectDescs();
  // Takes every entry whose module property it can remove out of the table, and starts reading again.
  bool ClearTable();

  bool AddInstBlueprint(CKVString* lvFileName, CBlueprintObject* spBlueprint);
  bool ProcessInstNames();
  bool BuildInsts();
  bool BuildInst(CInstProcessData& rData);
  bool AddDescWithPrototypes(CBlueprintObject* pBlueprint, CKVObjectDesc* lvDesc);
  bool ProcessPrototypes();

  // -- live instance objects (CInstTable_Objects.cpp) --
  // One object per live entry stored in the module, references between them resolved, then
  // each initialised; nothing is rolled back on failure.
  bool AddObjectsToModule(bool bMaintainObjectRefs);
  // Cleans up every initialised object, then sets every entry's module property to null.
  bool RemoveObjectsFromModule();
  // -- end live instance objects --

 private:
  CNameSpace* m_pNameSpace;
  EProcessState m_eProcessState = PROCESS_STATE_READING_INSTS;
  CListSet<CInstTableEntry> m_listEntries;
  std::unordered_map<KeltorPtr<CKVString>, int32_t, KeltorPtrIdentityHash> m_mapNameToIndex;
  std::vector<CInstProcessData> m_vecInstData;
  std::vector<std::pair<KeltorPtr<CBlueprintObject>, KeltorPtr<CKVObjectDesc>>> m_vecDescsWithPrototypes;
};
