#include "virizorave/callables/CKVMemberFunctionCallable.h"

#include "virizorave/core/CKVError.h"

void CKVMemberFunctionCallable::Hold(CKVString* lvStrName, std::shared_ptr<CKeltorMemberFunction> spMemberFunction) {
  m_lvStrName = lvStrName;
  m_strUsage =
      spMemberFunction->GetClassName() + "." + lvStrName->GetChars() + "(" + spMemberFunction->GetParams() + ")";
  m_spMemberFunction = std::move(spMemberFunction);
}

void CKVMemberFunctionCallable::DestroyValue() {
  m_lvStrName = nullptr;
  m_spMemberFunction.reset();
  std::string().swap(m_strUsage);
}

CZTString CKVMemberFunctionCallable::ToDebugString() const {
  return StringPrintf("[%s usage=%s]", GetTypeData()->GetName(), m_strUsage.c_str());
}

bool CKVMemberFunctionCallable::HoldsMember(const zt::LogSite& site) const {
  if (m_spMemberFunction) return true;
  LogCheck("%s is NULL in %s", "m_spMemberFunction", site);
  return false;
}

KeltorValuePtr CKVMemberFunctionCallable::CallMember(CKeltorValue* lvSelf, const CKeltorArray& rArgs,
                                                     const zt::LogSite& site) {
  if (!HoldsMember(site)) return nullptr;
  if (!lvSelf) {
    LogCheck("%s is NULL in %s", "lvSelf", site);
    return CKVError::CreateF(GetPool(), "Usage: %s - Must be called as a bound method.", m_strUsage.c_str());
  }
  KeltorValuePtr lvResult = m_spMemberFunction->Call(GetPool(), lvSelf, rArgs);
  if (!lvResult) {
    LogCheck("%s is NULL in %s", "lvResult", site);
    return nullptr;
  }
  if (KeltorIsFailure(lvResult)) {
    const CZTString strFailure = SafeToDebugString(lvResult.get());
    LogErrorIn("lvResult", strFailure.c_str(), site);
    return CKVError::CreateF(GetPool(), "Usage: %s - %s", m_strUsage.c_str(), strFailure.c_str());
  }
  return lvResult;
}
