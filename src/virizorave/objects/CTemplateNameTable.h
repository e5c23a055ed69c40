// CTemplateNameTable: the templates of one template base definition within one module. Each name
// gets a stable index when it is added; the template object is stored under it later. Cleared
// indices are handed out again, oldest first, before new ones are appended.
//
//   auto spTable = CTemplateNameTable::Create(lvBaseDef);
//   int32_t nIndex = spTable->AddTemplate(lvStrName);        // -1 when the name is taken
//   spTable->SetTemplate(nIndex, pTemplate);                 // renames the template, TopLevelInit
//   spTable->ClearTemplate(nIndex, pTemplate);               // TopLevelCleanup, index freed
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "virizorave/core/CListSet.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CTemplate.h"
#include "virizorave/values/CKVString.h"

class CTemplateNameTableEntry {
 public:
  CTemplateNameTableEntry() = default;
  explicit CTemplateNameTableEntry(CKVString* lvStrName) : m_lvStrName(lvStrName) {}
  CTemplateNameTableEntry(const CTemplateNameTableEntry& rOther) { Copy(rOther); }
  CTemplateNameTableEntry& operator=(const CTemplateNameTableEntry& rOther) {
    if (this != &rOther) Copy(rOther);
    return *this;
  }

  // Overwriting an entry that still holds a template is reported, then done.
  void Copy(const CTemplateNameTableEntry& rOther);
  // Gives the template the entry's name; refuses a null template and a second one.
  bool SetTemplate(CTemplate* pTemplate);
  void ReleaseTemplate() { m_lvTemplate.reset(); }

  CKVString* GetName() const { return m_lvStrName.get(); }
  CTemplate* GetTemplate() const { return m_lvTemplate.get(); }

  // The empty entry marks a free slot.
  bool operator==(const CTemplateNameTableEntry& rOther) const {
    return m_lvStrName == rOther.m_lvStrName && m_lvTemplate == rOther.m_lvTemplate;
  }

 private:
  KeltorPtr<CKVString> m_lvStrName;
  KeltorPtr<CTemplate> m_lvTemplate;
};

namespace keltor::listset {
template <>
struct EltName<CTemplateNameTableEntry> {
  static constexpr const char* kText = "class CTemplateNameTableEntry";
};
}  // namespace keltor::listset

class CTemplateNameTable {
 public:
  static std::shared_ptr<CTemplateNameTable> Create(CKVObjectDef* lvBaseDef);
  ~CTemplateNameTable();
  CTemplateNameTable(const CTemplateNameTable&) = delete;
  CTemplateNameTable& operator=(const CTemplateNameTable&) = delete;

  // The new index, or -1 after a message (null name, name already present).
  int32_t AddTemplate(CKVString* lvStrName);
  // Null after a message for an invalid index; a valid entry without template gives null quietly.
  CKVString* GetName(int32_t nIndex) const;
  CTemplate* GetTemplate(int32_t nIndex) const;
  CTemplate* GetTemplate(CKVString* lvStrName) const;
  bool SetTemplate(int32_t nIndex, CTemplate* pTemplate);
  bool ClearTemplate(int32_t nIndex, CTemplate* pTemplate);
  // Cleans every stored template up; entries, names and indices stay. Always true.
  bool ClearTable();

  bool IsValidTemplateIndex(int32_t nIndex) const { return m_listEntries.IsValidIndex(nIndex); }
  bool IsValidIndex(int32_t nIndex) const { return IsValidTemplateIndex(nIndex); }
  // Used and free slots: the bound for walking the indices.
  int32_t GetNumEntries() const { return m_listEntries.GetSize(); }
  bool HasName(CKVString* lvStrName) const { return GetIndex(lvStrName) >= 0; }
  // -1 when absent (or for a null name).
  int32_t GetIndex(CKVString* lvStrName) const;
  CKVObjectDef* GetBaseDef() const { return m_lvBaseDef.get(); }

 private:
  explicit CTemplateNameTable(CKVObjectDef* lvBaseDef);

  KeltorPtr<CKVObjectDef> m_lvBaseDef;
  CListSet<CTemplateNameTableEntry> m_listEntries;
  // Keyed by the text: names reach the table from documents and scripts alike, interned or not.
  std::unordered_map<std::string, int32_t> m_mapNameToIndex;
};
