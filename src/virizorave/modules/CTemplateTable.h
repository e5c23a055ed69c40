// CTemplateTable: a name space's templates, one name table per template base definition. While
// the module loads it collects the template blueprints and builds them in three steps, each run
// only in its own start state:
//
//   spTable->AddTemplateBlueprint(lvBlueprint);  // per template element, while reading
//   spTable->ProcessTemplateNames();   // base definition and name (index) of every template
//   spTable->BuildDescs();             // object descriptions
//   spTable->BuildTemplates();         // the template objects, stored in their name tables
//
// Once built, templates are looked up by base definition, and added and removed at run time. No
// step undoes what it did before a failure; the name space recovers with ClearTable.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "virizorave/core/CListSet.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CTemplateNameTable.h"

class CKVTemplateRef;
class CNameSpace;
class CTemplate;

// The pending data of one template, from its blueprint until its object is built. Each field is
// set once.
class CTemplateProcessData {
 public:
  explicit CTemplateProcessData(CBlueprintObject* spBlueprint) : m_spBlueprint(spBlueprint) {}
  CTemplateProcessData(const CTemplateProcessData& rOther) { Copy(rOther); }
  CTemplateProcessData& operator=(const CTemplateProcessData& rOther) {
    if (this != &rOther) Copy(rOther);
    return *this;
  }

  // Overwriting a record that holds a base definition or blueprint is reported, then done.
  void Copy(const CTemplateProcessData& rOther);
  bool SetBaseDefAndIndex(CKVObjectDef* lvBaseDef, int32_t nTemplateIndex);
  bool SetObjectDesc(CKVObjectDesc* lvObjectDesc);
  void Reset();

  KeltorPtr<CBlueprintObject> GetBlueprint() const { return m_spBlueprint; }
  KeltorPtr<CKVObjectDesc> GetObjectDesc() const { return m_lvObjectDesc; }
  CKVObjectDef* GetBaseDef() const { return m_lvBaseDef.get(); }
  int32_t GetTemplateIndex() const { return m_nTemplateIndex; }

 private:
  KeltorPtr<CKVObjectDef> m_lvBaseDef;
  KeltorPtr<CKVObjectDesc> m_lvObjectDesc;
  int32_t m_nTemplateIndex = -1;
  KeltorPtr<CBlueprintObject> m_spBlueprint;
};

namespace keltor::listset {
template <>
struct EltName<std::shared_ptr<CTemplateNameTable>> {
  static constexpr const char* kText = "class std::shared_ptr<class CTemplateNameTable> ";
};
}  // namespace keltor::listset

class CTemplateTable {
 public:
  enum EProcessState : int32_t {
    PROCESS_STATE_READING_TEMPLATES = 0,
    PROCESS_STATE_NAMES = 1,
    PROCESS_STATE_DESCS = 2,
    PROCESS_STATE_BUILT = 3,
  };

  static std::shared_ptr<CTemplateTable> Create(CNameSpace* pNameSpace);
  explicit CTemplateTable(CNameSpace* pNameSpace);
  ~CTemplateTable();
  CTemplateTable(const CTemplateTable&) = delete;
  CTemplateTable& operator=(const CTemplateTable&) = delete;

  EProcessState GetProcessState() const { return m_eProcessState; }
  // The pending templates in the order their blueprints arrived.
  const std::vector<CTemplateProcessData>& GetPendingTemplates() const { return m_vecPending; }

  bool AddTemplateBlueprint(CBlueprintObject* spBlueprint);
  bool ProcessTemplateNames();
  bool BuildDescs();
  bool BuildTemplates();
  bool BuildTemplate(CTemplateProcessData& rData);
  // Back to an empty reading table; every stored template is cleaned up. Always true.
  bool ClearTable();

  // Run time, on a built table only.
  bool AddTemplate(CTemplate* kvTemplate);
  bool RemoveTemplate(CTemplate* kvTemplate);

  // Never creates a name table.
  bool HasNameTable(CKVObjectDef* kvBaseDef) const;
  // Creates the definition's name table on first use; null after a message.
  std::shared_ptr<CTemplateNameTable> GetNameTable(CKVObjectDef* kvBaseDef);
  // Appends every name table in slot order.
  bool GetNameTables(std::vector<std::shared_ptr<CTemplateNameTable>>& rVecNameTables) const;
  // Append this module's templates of the base, or a reference to each, in index order.
  bool GetAllTemplatesOfType(CKVObjectDef* kvBaseDef, std::vector<CTemplate*>& rVecTemplates);
  bool GetAllTemplateRefsOfType(CKVObjectDef* kvBaseDef, std::vector<KeltorPtr<CKVTemplateRef>>& rVecTemplateRefs);

 private:
  CNameSpace* m_pNameSpace;
  EProcessState m_eProcessState = PROCESS_STATE_READING_TEMPLATES;
  std::unordered_map<int32_t, int32_t> m_mapBaseTypeIDToTable;
  CListSet<std::shared_ptr<CTemplateNameTable>> m_objNameTables;
  std::vector<CTemplateProcessData> m_vecPending;
};
