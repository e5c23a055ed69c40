#include "virizorave/objects/CBlueprintObjectDef.h"

#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

template <typename T>
std::shared_ptr<T> ElementAt(const std::vector<std::shared_ptr<T>>& rvec, int32_t nIndex) {
  if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= rvec.size()) return nullptr;
  return rvec[static_cast<std::size_t>(nIndex)];
}

}  // namespace

CBlueprintObjectDef::CBlueprintObjectDef() = default;

CBlueprintObjectDef::~CBlueprintObjectDef() = default;

std::shared_ptr<CBlueprintObjectDef> CBlueprintObjectDef::Create(CKVString* lvResourceName, CKVString* lvTypeName,
                                                                 CKVString* lvSuperTypeName, CKVString* lvClassName,
                                                                 bool bTemplateBase, CKVString* lvDesc) {
  auto spBlueprint = std::make_shared<CBlueprintObjectDef>();
  spBlueprint->m_lvResourceName = lvResourceName;
  spBlueprint->m_lvTypeName = lvTypeName;
  spBlueprint->m_lvSuperTypeName = lvSuperTypeName;
  spBlueprint->m_lvClassName = lvClassName;
  spBlueprint->m_bTemplateBase = bTemplateBase;
  spBlueprint->m_lvDesc = lvDesc;
  return spBlueprint;
}

bool CBlueprintObjectDef::AddPropertyDef(std::shared_ptr<CBlueprintPropertyDef> spPropertyDef) {
  if (!ZT_CHECK_HANDED_IN(spPropertyDef)) return false;
  m_vecPropertyDefs.push_back(std::move(spPropertyDef));
  return true;
}

bool CBlueprintObjectDef::AddPropertyAlias(std::shared_ptr<CBlueprintPropertyAlias> spPropertyAlias) {
  if (!ZT_CHECK_HANDED_IN(spPropertyAlias)) return false;
  m_vecPropertyAliases.push_back(std::move(spPropertyAlias));
  return true;
}

bool CBlueprintObjectDef::SetReplicationRule(CKVString* lvStrReplicationRule, int32_t nLine, int32_t nColumn) {
  if (!ZT_CHECK_HANDED_IN(lvStrReplicationRule)) return false;
  if (m_lvReplicationRule) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Object already has a replication rule");
    return false;
  }
  m_lvReplicationRule = lvStrReplicationRule;
  m_nReplicationRuleLine = nLine;
  m_nReplicationRuleColumn = nColumn;
  return true;
}

std::shared_ptr<CBlueprintPropertyDef> CBlueprintObjectDef::GetPropertyDef(int32_t nIndex) const {
  return ElementAt(m_vecPropertyDefs, nIndex);
}

std::shared_ptr<CBlueprintPropertyAlias> CBlueprintObjectDef::GetPropertyAlias(int32_t nIndex) const {
  return ElementAt(m_vecPropertyAliases, nIndex);
}

// ---- The default object

CBlueprintObject* CBlueprintObjectDef::GetDefaultObject(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!m_lvDefaultObject) {
    m_lvDefaultObject = CBlueprintObject::Create(pPool, m_lvResourceName.get(), m_lvTypeName.get(),
                                                 CBlueprintObject::NAME_NONE, nullptr, nullptr,
                                                 CBlueprintObject::CONSTRUCT_NONE, nullptr, 1, 1,
                                                 CBlueprintObject::OVERRIDE_DEFAULT);
    if (!m_lvDefaultObject)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a default object blueprint of type %s",
             CKVString::CStr(m_lvTypeName.get()) ? m_lvTypeName->GetChars() : "(null)");
  }
  return m_lvDefaultObject.get();
}
