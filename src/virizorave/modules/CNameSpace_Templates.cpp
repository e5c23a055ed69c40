// The name space's templates and the look-up of object descriptions by name.
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CNameSpace_Log.h"
#include "virizorave/modules/CTemplateTable.h"
#include "virizorave/objects/CInstTable.h"
#include "virizorave/objects/CIterChildObjects.h"
#include "virizorave/objects/CTemplate.h"
#include "virizorave/values/CKVTemplateRef.h"

namespace {
const char* Text(const CKVString* lvString) { return lvString ? lvString->GetChars() : "(null)"; }
}  // namespace

std::shared_ptr<CTemplateTable> CNameSpace::MakeTemplateTable() { return CTemplateTable::Create(this); }

bool CNameSpace::HasTemplate(CKVObjectDef* lvBaseDef, CKVString* lvStrName) {
  std::shared_ptr<CTemplateTable> spTemplateTable = GetTemplateTable();
  if (!NS_CHECK_NOT_NULL(spTemplateTable) || !NS_CHECK_HANDED_IN(lvBaseDef) ||
      !NS_CHECK(lvBaseDef->IsTemplateBase()) || !NS_CHECK_HANDED_IN(lvStrName))
    return false;
  CNameSpace* pNameSpace = nullptr;
  KeltorPtr<CKVString> lvStrUnqualifiedName = ProcessQualifiedName(lvStrName, pNameSpace);
  if (!lvStrUnqualifiedName) {
    NS_CREATION_FAILED("lvStrUnqualifiedName");
    return false;
  }
  if (pNameSpace) return pNameSpace->HasTemplate(lvBaseDef, lvStrUnqualifiedName.get());
  if (!spTemplateTable->HasNameTable(lvBaseDef)) return false;
  std::shared_ptr<CTemplateNameTable> spNameTable = spTemplateTable->GetNameTable(lvBaseDef);
  if (!NS_CHECK_NOT_NULL(spNameTable)) return false;
  return spNameTable->HasName(lvStrUnqualifiedName.get());
}

KeltorPtr<CKVTemplateRef> CNameSpace::CreateTemplateRef(CKVObjectDef* lvBaseDef, CKVString* lvStrName) {
  std::shared_ptr<CTemplateTable> spTemplateTable = GetTemplateTable();
  if (!NS_CHECK_NOT_NULL(spTemplateTable) || !NS_CHECK_HANDED_IN(lvBaseDef) ||
      !NS_CHECK(lvBaseDef->IsTemplateBase()) || !NS_CHECK_HANDED_IN(lvStrName))
    return nullptr;
  CNameSpace* pNameSpace = nullptr;
  KeltorPtr<CKVString> lvStrUnqualifiedName = ProcessQualifiedName(lvStrName, pNameSpace);
  if (!lvStrUnqualifiedName) {
    NS_CREATION_FAILED("lvStrUnqualifiedName");
    return nullptr;
  }
  if (pNameSpace) return pNameSpace->CreateTemplateRef(lvBaseDef, lvStrUnqualifiedName.get());
  if (!spTemplateTable->HasNameTable(lvBaseDef)) return nullptr;
  std::shared_ptr<CTemplateNameTable> spNameTable = spTemplateTable->GetNameTable(lvBaseDef);
  if (!spNameTable) {
    NS_LOG(ZT_LOG_ERROR, "Had NULL name table for base def %s in %d %s", lvBaseDef->ToDebugString().c_str(),
           m_nModuleID, GetNameCStr());
    return nullptr;
  }
  const int32_t nTemplateIndex = spNameTable->GetIndex(lvStrUnqualifiedName.get());
  if (nTemplateIndex < 0) return nullptr;
  return CKVTemplateRef::Create(m_pPool, CModuleID(this), lvBaseDef, nTemplateIndex);
}

KeltorPtr<CKVString> CNameSpace::MakeQualifiedTemplateName(CKVTemplateRef* lvTemplateRef) {
  if (!NS_CHECK_HANDED_IN(lvTemplateRef)) return nullptr;
  CKVString* lvStrTemplateName = lvTemplateRef->GetName();
  if (!NS_CHECK_NOT_NULL(lvStrTemplateName)) return nullptr;
  const CModuleID& rRefModuleID = lvTemplateRef->GetModuleID();
  KeltorPtr<CKVString> lvStrQualified = MakeQualifiedName(rRefModuleID, lvStrTemplateName);
  if (!lvStrQualified) {
    const char* szRefModule = rRefModuleID.GetNameCStr();
    NS_LOG(ZT_LOG_ERROR, "Failed to make qualified name for template ref %s from module %d %s in %d %s",
           lvStrTemplateName->GetChars(), rRefModuleID.GetModuleIndex(), szRefModule ? szRefModule : "(null)",
           m_nModuleID, GetNameCStr());
  }
  return lvStrQualified;
}

bool CNameSpace::GetAllTemplatesOfType(CKVObjectDef* lvBaseDef, std::vector<CTemplate*>& rVecTemplates) {
  std::shared_ptr<CTemplateTable> spTemplateTable = GetTemplateTable();
  if (!NS_CHECK_HANDED_IN(lvBaseDef) || !NS_CHECK(lvBaseDef->IsTemplateBase()) ||
      !NS_CHECK_NOT_NULL(spTemplateTable))
    return false;
  if (!spTemplateTable->GetAllTemplatesOfType(lvBaseDef, rVecTemplates)) {
    NS_CALL_FAILED("spTemplateTable->GetAllTemplatesOfType(lvBaseDef, rVecTemplates)");
    return false;
  }
  for (int32_t nIndex = 0; nIndex < GetNumImports(); ++nIndex) {
    CNameSpace* pImportNameSpace = GetImportNameSpace(nIndex);
    if (!NS_CHECK_NOT_NULL(pImportNameSpace)) return false;
    std::shared_ptr<CTemplateTable> spImportTable = pImportNameSpace->GetTemplateTable();
    if (!NS_CHECK_NOT_NULL_AS(spImportTable, "spTemplateTable")) return false;
    if (!spImportTable->GetAllTemplatesOfType(lvBaseDef, rVecTemplates)) {
      NS_CALL_FAILED("spTemplateTable->GetAllTemplatesOfType(lvBaseDef, rVecTemplates)");
      return false;
    }
  }
  return true;
}

bool CNameSpace::GetAllTemplateRefsOfType(CKVObjectDef* lvBaseDef,
                                          std::vector<KeltorPtr<CKVTemplateRef>>& rVecTemplateRefs) {
  std::shared_ptr<CTemplateTable> spTemplateTable = GetTemplateTable();
  if (!NS_CHECK_HANDED_IN(lvBaseDef) || !NS_CHECK(lvBaseDef->IsTemplateBase()) ||
      !NS_CHECK_NOT_NULL(spTemplateTable))
    return false;
  if (!spTemplateTable->GetAllTemplateRefsOfType(lvBaseDef, rVecTemplateRefs)) {
    NS_CALL_FAILED("spTemplateTable->GetAllTemplateRefsOfType(lvBaseDef, rVecTemplateRefs)");
    return false;
  }
  for (int32_t nIndex = 0; nIndex < GetNumImports(); ++nIndex) {
    CNameSpace* pImportNameSpace = GetImportNameSpace(nIndex);
    if (!NS_CHECK_NOT_NULL(pImportNameSpace)) return false;
    std::shared_ptr<CTemplateTable> spImportTable = pImportNameSpace->GetTemplateTable();
    if (!NS_CHECK_NOT_NULL_AS(spImportTable, "spTemplateTable")) return false;
    if (!spImportTable->GetAllTemplateRefsOfType(lvBaseDef, rVecTemplateRefs)) {
      NS_CALL_FAILED("spTemplateTable->GetAllTemplateRefsOfType(lvBaseDef, rVecTemplateRefs)");
      return false;
    }
  }
  return true;
}

bool CNameSpace::GetTemplatesForModule(CKVObjectDef* lvBaseDef, CKeltorValue* lvList) {
  std::shared_ptr<CTemplateTable> spTemplateTable = GetTemplateTable();
  if (!NS_CHECK_HANDED_IN(lvBaseDef) || !NS_CHECK_NOT_NULL(spTemplateTable)) return false;
  std::vector<CTemplate*> vecTemplates;
  if (!spTemplateTable->GetAllTemplatesOfType(lvBaseDef, vecTemplates)) {
    NS_CALL_FAILED("spTemplateTable->GetAllTemplatesOfType(lvBaseDef, rVecTemplates)");
    return false;
  }
  for (CTemplate* pTemplate : vecTemplates) {
    if (!pTemplate) continue;
    if (!lvList || keltor::AddIndexedValue(lvList, pTemplate) < 0) {
      NS_LOG(ZT_LOG_ERROR, "Failed to add value %s in %s", pTemplate->ToDebugString().c_str(),
             CKeltorValue::SafeToDebugString(GetKeltorValue()).c_str());
      return false;
    }
  }
  return true;
}

bool CNameSpace::AddTemplate(CTemplate* lvTemplate) {
  if (!NS_CHECK_HANDED_IN(lvTemplate) || !NS_CHECK_NOT_NULL(m_spTemplateTable)) return false;
  if (m_nLoadState == LOAD_STATE_LOADED) {
    // A reference taken below the loaded state does not keep the module loaded.
    if (!lvTemplate->ResetFromModuleID(this, LOAD_STATE_KELTOR_SCRIPT - 1)) {
      NS_CALL_FAILED("lvTemplate->ResetFromModuleID(this, LOAD_STATE_KELTOR_SCRIPT - 1)");
      return false;
    }
    for (CIterChildObjects it(lvTemplate); it != CIterChildObjects::End(); ++it) {
      CZTObject* lvChild = *it;
      if (!NS_CHECK_NOT_NULL(lvChild)) return false;
      if (!lvChild->ResetFromModuleID(this, LOAD_STATE_KELTOR_SCRIPT - 1)) {
        NS_CALL_FAILED("lvChild->ResetFromModuleID(this, LOAD_STATE_KELTOR_SCRIPT - 1)");
        return false;
      }
    }
  }
  if (!m_spTemplateTable->AddTemplate(lvTemplate)) {
    NS_CALL_FAILED("m_spTemplateTable->AddTemplate(lvTemplate)");
    return false;
  }
  return true;
}

bool CNameSpace::RemoveTemplate(CTemplate* lvTemplate) {
  if (!NS_CHECK_HANDED_IN(lvTemplate) || !NS_CHECK_NOT_NULL(m_spTemplateTable) ||
      !NS_CHECK(lvTemplate->GetFromNameSpace() == this))
    return false;
  if (!m_spTemplateTable->RemoveTemplate(lvTemplate)) {
    NS_CALL_FAILED("m_spTemplateTable->RemoveTemplate(lvTemplate)");
    return false;
  }
  if (!lvTemplate->ResetFromModuleID(this, -1)) {
    NS_CALL_FAILED("lvTemplate->ResetFromModuleID(this)");
    return false;
  }
  return true;
}

CKVObjectDesc* CNameSpace::GetObjectDesc(CKVString* lvStrName) {
  if (!NS_CHECK_HANDED_IN(lvStrName)) return nullptr;
  CNameSpace* pNameSpace = nullptr;
  KeltorPtr<CKVString> lvStrUnqualifiedName = ProcessQualifiedName(lvStrName, pNameSpace);
  if (!lvStrUnqualifiedName) {
    NS_LOG(ZT_LOG_ERROR, "Error processing qualified name %s in module %d %s.", lvStrName->GetChars(), m_nModuleID,
           GetNameCStr());
    return nullptr;
  }
  CNameSpace* pOwner = pNameSpace ? pNameSpace : this;
  const std::shared_ptr<CInstTable>& spInstTable = pOwner->GetInstTable();
  if (!spInstTable) {
    NS_LOG(ZT_LOG_ERROR, "Had NULL instantiation table in %d %s", pOwner->m_nModuleID, pOwner->GetNameCStr());
    return nullptr;
  }
  CKVObjectDesc* lvObjectDesc = spInstTable->GetObjectDesc(lvStrUnqualifiedName.get());
  if (!lvObjectDesc)
    NS_LOG(ZT_LOG_ERROR, "No object description with name %s in module %d %s", Text(lvStrUnqualifiedName.get()),
           pOwner->m_nModuleID, pOwner->GetNameCStr());
  return lvObjectDesc;
}
