#include "virizorave/io/CReplStateModule.h"

#include <new>

#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"

CReplStateModule* CReplStateModule::Create(CKVString* kvStrModuleName) {
  CReplStateModule* pModule = new (std::nothrow) CReplStateModule(kvStrModuleName);
  if (!pModule) zt_LogCreationFailed("pModule");
  return pModule;
}

CReplStateModule::CReplStateModule(CKVString* kvStrModuleName) : m_kvStrModuleName(kvStrModuleName) {}

CReplStateModule::~CReplStateModule() = default;

bool CReplStateModule::SetLocalInfo(int32_t nModuleID, CKVString* kvStrSignature) {
  if (!ZT_CHECK(nModuleID >= 0)) return false;
  if (!ZT_CHECK(m_nLocalModuleID < 0)) return false;
  m_nLocalModuleID = nModuleID;
  m_kvStrLocalSignature = kvStrSignature;
  return true;
}

bool CReplStateModule::SetRemoteInfo(int32_t nModuleID, CKVString* kvStrSignature) {
  if (!ZT_CHECK(nModuleID >= 0)) return false;
  if (!ZT_CHECK(m_nRemoteModuleID < 0)) return false;
  m_nRemoteModuleID = nModuleID;
  m_kvStrRemoteSignature = kvStrSignature;
  return true;
}

bool CReplStateModule::ClearLocalInfo() {
  m_nLocalModuleID = -1;
  m_kvStrLocalSignature = nullptr;
  return true;
}

bool CReplStateModule::ClearRemoteInfo() {
  m_nRemoteModuleID = -1;
  m_kvStrRemoteSignature = nullptr;
  return true;
}

bool CReplStateModule::DoSignaturesMatch() const {
  return m_nLocalModuleID >= 0 && m_nRemoteModuleID >= 0 && m_kvStrLocalSignature == m_kvStrRemoteSignature;
}

const char* CReplStateModule::GetModuleName() const { return CKVString::CStr(m_kvStrModuleName.get()); }
const char* CReplStateModule::GetLocalSignature() const { return CKVString::CStr(m_kvStrLocalSignature.get()); }
const char* CReplStateModule::GetRemoteSignature() const { return CKVString::CStr(m_kvStrRemoteSignature.get()); }
