#include "virizorave/modules/CKVModule.h"

#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/values/CKVStringTable.h"
#include "ztcommon/CFormatString.h"
#include "ztcommon/IntrusivePtr.h"

namespace {

KeltorPtr<CKeltorValue> CKVModule_name(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL(pPool) || !ZT_CHECK_NOT_NULL(lvSelf)) return nullptr;
  CKVModule* lvModule = KeltorCast<CKVModule>(lvSelf);
  if (!lvModule) return KeltorPtr<CKeltorValue>(pPool->CreateError("Only valid on Modules.").get());
  CModuleID objModuleID = lvModule->GetModuleID();
  const char* szName = objModuleID.GetNameCStr();
  KeltorPtr<CKVString> lvString = szName ? pPool->GetString(szName) : nullptr;
  if (!lvString) zt_LogCreationFailed("lvString");
  return lvString;
}

}  // namespace

const CKeltorTypeData* CKVModule::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVModule> s_typeData("Module", CKVPropList::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVModule::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 1, nullptr, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorPropListImpl<CKVModule>>();
  // Seam: the template, definition and clipboard builtins join the type with those features.
  lvType->SetPropNameByID(kPropID_local, "local");
  lvType->AddBuiltinProperty("name", &CKVModule_name);
  return lvType;
}

KeltorPtr<CKVModule> CKVModule::Create(CKeltorPool* lpObjPool, CNameSpace* lpObjNameSpace,
                                       CKeltorValue* lvPrototypeNameSpace) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool) || !ZT_CHECK_HANDED_IN(lpObjNameSpace) ||
      !ZT_CHECK_HANDED_IN(lvPrototypeNameSpace))
    return nullptr;
  KeltorPtr<CKVModule> lvModule = KV_NEW_POOL_VALUE(CKVModule, lpObjPool);
  if (!lvModule) return nullptr;
  lvModule->m_mapProps = CKVPropListAlgorithms::MakeStorage(lpObjPool);
  lvModule->m_pNameSpace = lpObjNameSpace;
  lvModule->m_lvPrototype = lvPrototypeNameSpace;
  return lvModule;
}

CZTString CKVModule::ToDebugString() const {
  const char* szType = GetTypeData()->GetName();
  if (!m_pNameSpace) return StringPrintf("[%s NULL]", szType);
  return StringPrintf("[%s id=%d name=%s]", szType, m_pNameSpace->m_nModuleID, m_pNameSpace->GetNameCStr());
}

void CKVModule::DetachFromNameSpace() {
  m_pNameSpace = nullptr;
  ClearImpl();
}

bool CKVModule::SetUsingModule(CKVModule* lvModule) {
  if (!KV_CHECK_HANDED_IN(lvModule)) return false;
  m_lvPrototype = lvModule;
  return true;
}

bool CKVModule::MayPropDispatchImpl(CKVString* lvPropName) {
  KeltorValuePtr lvValue = GetPropValueImpl(lvPropName);
  return lvValue && lvValue.get() == GetPool()->GetNull();
}

CDispatcher* CKVModule::GetPropDispatcherImpl(CKVString* lvPropName, void* /*pvArg*/) {
  return MayPropDispatchImpl(lvPropName) ? static_cast<CDispatcher*>(this) : nullptr;
}

bool CKVModule::HasPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  if (IsPropNameWithID(lvPropName, kPropID_local)) return true;
  return CKVPropList::HasPropValueImpl(lvPropName);
}

KeltorValuePtr CKVModule::GetPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  if (IsPropNameWithID(lvPropName, kPropID_local)) return KeltorValuePtr(this);
  return CKVPropList::GetPropValueImpl(lvPropName);
}

bool CKVModule::AddInstancePropValue(CKVString* lvPropName, CKeltorValue* lvPropValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvPropValue)) return false;
  KeltorValuePtr lvInstanceValue = GetInstanceValue(lvPropValue, this);
  if (!KV_CHECK_NOT_NULL(lvInstanceValue)) return false;
  if (KeltorCast<CKVObjectDesc>(lvInstanceValue.get()))
    ZT_LOG(g_LogSrc_Virizorave, 7, "Got %s", lvInstanceValue->ToSafeDebugCStr());
  const bool bAdded = AddPropValueImpl(lvPropName, lvInstanceValue.get());
  if (!bAdded) LogCheck("Call %s failed in %s", "AddPropValue(lvPropName, lvInstanceValue)");
  return bAdded;
}

bool CKVModule::SetInstancePropValue(CKVString* lvPropName, CKeltorValue* lvPropValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvPropValue)) return false;
  KeltorValuePtr lvInstanceValue = GetInstanceValue(lvPropValue, this);
  if (!KV_CHECK_NOT_NULL(lvInstanceValue)) return false;
  const bool bSet = SetPropValueImpl(lvPropName, lvInstanceValue.get());
  if (!bSet) LogCheck("Call %s failed in %s", "SetPropValue(lvPropName, lvInstanceValue)");
  return bSet;
}

bool CKVModule::AddString(const std::string& rStrPath, const std::string& rStrText) {
  KeltorPtr<CKVString> lvString = GetPool()->GetString(rStrText.c_str());
  if (!lvString) {
    LogCheck("Creation of %s failed in %s", "lvString");
    return false;
  }
  if (!AddPathValue(rStrPath, lvString.get())) {
    LogCheck("Call %s failed in %s", "AddPathValue(rStrPath, lvString.get())");
    return false;
  }
  return true;
}

bool CKVModule::AddFormatString(const std::string& rStrPath, const std::string& rStrFormat) {
  zt::IntrusivePtr<CFormatString> spFormat(CFormatString::Parse(CZTString(rStrFormat)));
  if (!spFormat) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' is not a valid format string in %s.", rStrFormat.c_str(),
           ToSafeDebugCStr());
    return false;
  }
  KeltorPtr<CKVFormatString> lvFormatString = CKVFormatString::Create(GetPool(), spFormat.get());
  if (!lvFormatString) {
    LogCheck("Creation of %s failed in %s", "lvFormatString");
    return false;
  }
  if (!AddPathValue(rStrPath, lvFormatString.get())) {
    LogCheck("Call %s failed in %s", "AddPathValue(rStrPath, lvFormatString.get())");
    return false;
  }
  return true;
}

bool CKVModule::AddPathValue(const std::string& rStrPath, CKeltorValue* lvValue) {
  std::vector<std::string> vecParts;
  for (std::size_t nStart = 0;;) {
    const std::size_t nDot = rStrPath.find('.', nStart);
    vecParts.push_back(rStrPath.substr(nStart, nDot == std::string::npos ? std::string::npos : nDot - nStart));
    if (nDot == std::string::npos) break;
    nStart = nDot + 1;
  }
  const std::size_t nNumParts = vecParts.size();
  if (!KV_CHECK(nNumParts > 0)) return false;
  CKeltorPool* pPool = GetPool();
  KeltorValuePtr lvCurNameSpace(this);
  std::string strPathSoFar;
  for (std::size_t i = 0; i + 1 < nNumParts; ++i) {
    strPathSoFar += (i ? "." : "") + vecParts[i];
    KeltorPtr<CKVString> lvPartName = pPool->GetString(vecParts[i].c_str());
    if (!KV_CHECK_NOT_NULL(lvPartName)) return false;
    if (keltor::HasPropValue(lvCurNameSpace.get(), lvPartName.get())) {
      KeltorValuePtr lvNextNameSpace = keltor::GetPropValue(lvCurNameSpace.get(), lvPartName.get());
      if (!KV_CHECK_NOT_NULL(lvNextNameSpace)) return false;
      if (!KeltorCast<CKVStringTable>(lvNextNameSpace.get())) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
               "Already have value %s at path %s in module %s and it isn't string table property list.",
               lvNextNameSpace->ToSafeDebugCStr(), strPathSoFar.c_str(), ToSafeDebugCStr());
        return false;
      }
      lvCurNameSpace = lvNextNameSpace;
      continue;
    }
    KeltorPtr<CKVStringTable> lvPropList = CKVStringTable::Create(pPool);
    if (!lvPropList) {
      LogCheck("Creation of %s failed in %s", "lvPropList");
      return false;
    }
    if (!keltor::AddPropValue(lvCurNameSpace.get(), lvPartName.get(), lvPropList.get())) {
      LogCheck("Call %s failed in %s", "lvCurNameSpace->AddPropValue(lvPartName, lvPropList)");
      return false;
    }
    lvCurNameSpace = lvPropList;
  }
  if (!KV_CHECK_NOT_NULL(lvCurNameSpace)) return false;
  KeltorPtr<CKVString> lvLastName = pPool->GetString(vecParts.back().c_str());
  if (!KV_CHECK_NOT_NULL(lvLastName)) return false;
  if (!keltor::AddPropValue(lvCurNameSpace.get(), lvLastName.get(), lvValue)) {
    LogCheck("Call %s failed in %s", "lvCurNameSpace->AddPropValue(lvLastName, lvValue)");
    return false;
  }
  return true;
}
