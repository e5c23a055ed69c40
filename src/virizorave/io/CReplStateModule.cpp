#include "virizorave/io/CReplStateModule.h"

#include <new>

#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"

CReplStateModule* CReplStateModule::Create(CKVString* lvStrModuleName) {
  CReplStateModule* pModule = new (std::nothrow) CReplStateModule(lvStrModuleName);
  if (!pModule) zt_LogCreationFailed("pModule");
  return pModule;
}

CReplStateModule::CReplStateModule(CKVString* lvStrModuleName) : m_lvStrModuleName(lvStrModuleName) {}

CReplStateModule::~CReplStateModule() = default;

bool CReplStateModule::SetLocalInfo(int32_t nModuleID, CKVString* lvStrSignature) {
  if (!ZT_CHECK(nModuleID >= 0)) return false;
  if (!ZT_CHECK(m_nLocalModuleID < 0)) return false;
  m_nLocalModuleID = nModuleID;
  m_lvStrLocalSignature = lvStrSignature;
  return true;
}

bool CReplStateModule::SetRemoteInfo(int32_t nModuleID, CKVString* lvStrSignature) {
  if (!ZT_CHECK(nModuleID >= 0)) return false;
  if (!ZT_CHECK(m_nRemoteModuleID < 0)) return false;
  m_nRemoteModuleID = nModuleID;
  m_lvStrRemoteSignature = lvStrSignature;
  return true;
}

bool CReplStateModule::ClearLocalInfo() {
  m_nLocalModuleID = -1;
  m_lvStrLocalSignature = nullptr;
  return true;
}

bool CReplStateModule::ClearRemoteInfo() {
  m_nRemoteModuleID = -1;
  m_lvStrRemoteSignature = nullptr;
  return true;
}

bool CReplStateModule::DoSignaturesMatch() const {
  return m_nLocalModuleID >= 0 && m_nRemoteModuleID >= 0 && m_lvStrLocalSignature == m_lvStrRemoteSignature;
}

const char* CReplStateModule::GetModuleName() const { return CKVString::CStr(m_lvStrModuleName.get()); }
const char* CReplStateModule::GetLocalSignature() const { return CKVString::CStr(m_lvStrLocalSignature.get()); }
const char* CReplStateModule::GetRemoteSignature() const { return CKVString::CStr(m_lvStrRemoteSignature.get()); }
