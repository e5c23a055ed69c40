// The two records of a name space's instantiation table: CInstProcessData, the pending data of
// one named instance from the moment its blueprint is read until the table has built it, and
// CInstTableEntry, the table's lasting entry for one named instance.
//
//   CInstProcessData objData(lvFileName, lvBlueprint);   // index -1 until the names are processed
//   objData.InitIndex(nIndex);
//   rEntry.SetObjectDesc(lvDesc);                        // once; a second description is refused
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/values/CKVString.h"

class CInstProcessData {
 public:
  CInstProcessData() = default;
  CInstProcessData(CKVString* lvFileName, CBlueprintObject* lvBlueprint)
      : m_lvFileName(lvFileName), m_lvBlueprint(lvBlueprint) {}
  CInstProcessData(const CInstProcessData& rOther) { Copy(rOther); }
  CInstProcessData& operator=(const CInstProcessData& rOther) {
    if (this != &rOther) Copy(rOther);
    return *this;
  }
  ~CInstProcessData() { Clear(); }

  void Copy(const CInstProcessData& rSource);
  // REQUIRES: nIndex >= 0 and a blueprint; otherwise the record is left as it was.
  bool InitIndex(int32_t nIndex);
  void OutputDebugInfo() const;
  void Clear();

  int32_t GetIndex() const { return m_nIndex; }
  CKVString* GetFileName() const { return m_lvFileName.get(); }
  CBlueprintObject* GetBlueprint() const { return m_lvBlueprint.get(); }

 private:
  int32_t m_nIndex = -1;
  KeltorPtr<CKVString> m_lvFileName;
  KeltorPtr<CBlueprintObject> m_lvBlueprint;
};

class CInstTableEntry {
 public:
  CInstTableEntry() = default;
  explicit CInstTableEntry(CKVString* lvName) : m_lvName(lvName) {}

  // Refuses a null description and an entry that already has one.
  bool SetObjectDesc(CKVObjectDesc* lvObjectDesc);
  void ClearObjectDesc() { m_lvObjectDesc.reset(); }
  void OutputDebugInfo() const;

  CKVString* GetName() const { return m_lvName.get(); }
  CKVObjectDesc* GetObjectDesc() const { return m_lvObjectDesc.get(); }

  // The empty entry marks a free slot of the table's list.
  bool operator==(const CInstTableEntry& rOther) const {
    return m_lvName == rOther.m_lvName && m_lvObjectDesc == rOther.m_lvObjectDesc;
  }

 private:
  KeltorPtr<CKVString> m_lvName;
  KeltorPtr<CKVObjectDesc> m_lvObjectDesc;
};
