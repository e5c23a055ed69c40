#include "virizorave/modules/CModuleDesc.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CModuleItems.h"
#include "virizorave/modules/CXMLEltParse_DocModule.h"
#include "virizorave/modules/ContentPath.h"
#include "ztcommon/ZTLogSources.h"

CModuleDesc::CModuleDesc(const CModuleRef& rModuleRef, const CZTString& strDirectory)
    : m_objModuleRef(rModuleRef), m_strDirectory(strDirectory) {}

CModuleDesc::~CModuleDesc() { ClearModuleItems(); }

bool CModuleDesc::Load(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  const std::filesystem::path pathDir(m_strDirectory.ToStd());
  std::filesystem::path pathFile = pathDir / kDescFileName;
  bool bParsed = false;
  // The description file is content too: found as the content resolver finds it, and never read
  // through a link that leads out of the module's root.
  if (zt::content::ResolvePath(pathDir, kDescFileName, GetContainmentRoot(), pathFile)) {
    std::shared_ptr<CXMLEltParse_DocModule> spDocParser = CXMLEltParse_DocModule::Create(shared_from_this());
    CKeltorXMLParser objParser(pPool, spDocParser);
    KeltorPtr<CKVString> lvStrPath = pPool->GetString(pathFile.string().c_str());
    bParsed = lvStrPath && objParser.ParseFile(lvStrPath.get());
  }
  if (!bParsed) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to parse module description file %s for module %s.",
           pathFile.string().c_str(), CKVString::CStr(m_objModuleRef.GetFullName()));
    pPool->SetFailCode(2);
    return false;
  }
  return true;
}

std::filesystem::path CModuleDesc::GetContainmentRoot() const {
  return m_pathContainmentRoot.empty() ? std::filesystem::path(m_strDirectory.ToStd()) : m_pathContainmentRoot;
}

bool CModuleDesc::SetKeltorVersion(const char* szVersion) {
  m_objKeltorVersion = CKeltorVersion(CZTString(szVersion ? szVersion : ""));
  return true;
}

bool CModuleDesc::SetRunnableName(const CZTString& strRunnableName) {
  m_strRunnableName = strRunnableName;
  return true;
}

bool CModuleDesc::SetDLLName(const CZTString& strDLLName) {
  m_strDLLName = strDLLName;
  return true;
}

bool CModuleDesc::SetSavePotential(ModuleSavePotential eSavePotential) {
  m_eSavePotential = eSavePotential;
  return true;
}

bool CModuleDesc::AddImport(const CModuleImportInfo& rImport) {
  m_vecImports.push_back(rImport);
  return true;
}

bool CModuleDesc::AddFile(const CZTString& strFullPath) {
  m_vecFiles.push_back(strFullPath);
  return true;
}

bool CModuleDesc::SetModuleItems(CModuleItems* pModuleItems) {
  if (!ZT_CHECK_HANDED_IN(pModuleItems)) return false;
  if (!ZT_CHECK_AS(m_pModuleItems == nullptr, "m_spModuleItems == 0")) return false;
  pModuleItems->AddRef();
  m_pModuleItems = pModuleItems;
  return true;
}

bool CModuleDesc::ClearModuleItems() {
  CModuleItems* pModuleItems = m_pModuleItems;
  m_pModuleItems = nullptr;
  if (pModuleItems) pModuleItems->Release();
  return true;
}
