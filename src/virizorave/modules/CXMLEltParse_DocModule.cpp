#include "virizorave/modules/CXMLEltParse_DocModule.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/ContentPath.h"
#include "ztcommon/ZTLogSources.h"

namespace {

template <typename T>
std::shared_ptr<T> CreateChild(std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CModuleDesc> spModuleDesc,
                               const zt::LogSite& site = zt::LogSite()) {
  if (!zt_Checked(spParentParser != nullptr, &zt_LogHandedInNull, "spParentParser", site)) return nullptr;
  if (!zt_Checked(spModuleDesc != nullptr, &zt_LogHandedInNull, "spModuleDesc", site)) return nullptr;
  return std::make_shared<T>(std::move(spParentParser), std::move(spModuleDesc));
}

const char* TextOf(const CKVString* lvString) { return lvString ? lvString->CStr() : ""; }

}  // namespace

// ---- document ----

std::shared_ptr<CXMLEltParse_DocModule> CXMLEltParse_DocModule::Create(std::shared_ptr<CModuleDesc> spModuleDesc) {
  if (!ZT_CHECK_HANDED_IN(spModuleDesc)) return nullptr;
  return std::make_shared<CXMLEltParse_DocModule>(std::move(spModuleDesc));
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_DocModule::HandleChildElement(const char* szName) {
  if (!ZT_CHECK_NOT_NULL(m_spModuleDesc)) return nullptr;
  std::shared_ptr<CXMLEltParse> spChildParser;
  if (std::strcmp(szName, "keltorModule") == 0) {
    spChildParser = CXMLEltParse_keltorModule::Create(shared_from_this(), m_spModuleDesc);
  } else if (std::strcmp(szName, "keltorBaseModule") == 0) {
    spChildParser = CXMLEltParse_keltorBaseModule::Create(shared_from_this(), m_spModuleDesc);
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not a valid top level element", szName);
    return nullptr;
  }
  if (!spChildParser) zt_LogCreationFailed("spChildParser");
  return spChildParser;
}

// ---- roots ----

std::shared_ptr<CXMLEltParse> CXMLEltParse_ModuleRoot::HandleChildElement(const char* szName) {
  if (!ZT_CHECK_NOT_NULL(m_spModuleDesc)) return nullptr;
  std::shared_ptr<CXMLEltParse> spChildParser;
  if (std::strcmp(szName, "import") == 0) {
    spChildParser = CXMLEltParse_moduleContents_import::Create(shared_from_this(), m_spModuleDesc);
  } else if (std::strcmp(szName, "include") == 0) {
    spChildParser = CXMLEltParse_moduleContents_include::Create(shared_from_this(), m_spModuleDesc);
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not a valid child of <%s>", szName, GetEltName().c_str());
    return nullptr;
  }
  if (!spChildParser) zt_LogCreationFailed("spChildParser");
  return spChildParser;
}

std::shared_ptr<CXMLEltParse_keltorModule> CXMLEltParse_keltorModule::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CModuleDesc> spModuleDesc) {
  return CreateChild<CXMLEltParse_keltorModule>(std::move(spParentParser), std::move(spModuleDesc));
}

bool CXMLEltParse_keltorModule::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spModuleDesc)) return false;
  KeltorPtr<CKVString> lvStrType;
  KeltorPtr<CKVString> lvStrName;
  CZTString strIgnored, strKeltorVersion, strRunnable, strDLL, strSavePotential;
  for (const char** arrAttr = arrAttributes; HasMoreAttributes(arrAttr); arrAttr += 2) {
    if (MatchAttr_String(arrAttr, "owner", strIgnored) || MatchAttr_String(arrAttr, "version", strIgnored) ||
        MatchAttr_String(arrAttr, "type", lvStrType) || MatchAttr_String(arrAttr, "name", lvStrName) ||
        MatchAttr_String(arrAttr, "keltorVersion", strKeltorVersion) ||
        MatchAttr_String(arrAttr, "runnable", strRunnable) || MatchAttr_String(arrAttr, "dll", strDLL) ||
        MatchAttr_String(arrAttr, "savePotential", strSavePotential)) {
      continue;
    }
    return RefuseUnknownAttribute(arrAttr);
  }
  auto missing = [](const char* szAttr) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Missing required attribute '%s' in element <%s>", szAttr,
           "keltorModule");
    return false;
  };
  if (!lvStrType) return missing("type");
  if (!lvStrName) return missing("name");
  if (strKeltorVersion.empty()) return missing("keltorVersion");

  const CModuleRef objParsedRef(lvStrType, lvStrName);
  const CModuleRef& rDescRef = m_spModuleDesc->GetModuleRef();
  if (std::strcmp(TextOf(objParsedRef.GetFullName()), TextOf(rDescRef.GetFullName())) != 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "While loading module %s, got description of module %s instead",
           TextOf(rDescRef.GetFullName()), TextOf(objParsedRef.GetFullName()));
    return false;
  }
  if (!m_spModuleDesc->SetKeltorVersion(strKeltorVersion.c_str())) {
    zt_LogCallFailed("m_spModuleDesc->SetKeltorVersion(strKeltorVersion)");
    return false;
  }
  if (!strRunnable.empty() && !m_spModuleDesc->SetRunnableName(strRunnable)) {
    zt_LogCallFailed("m_spModuleDesc->SetRunnableName(strRunnable)");
    return false;
  }
  if (!strDLL.empty() && !m_spModuleDesc->SetDLLName(strDLL)) {
    zt_LogCallFailed("m_spModuleDesc->SetDLLName(strDLL)");
    return false;
  }
  if (!strSavePotential.empty()) {
    ModuleSavePotential eSavePotential = DONT_CARE;
    if (!ModuleSavePotentialFromString(strSavePotential.c_str(), eSavePotential)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid value '%s' for attribute '%s' in element <%s>",
             strSavePotential.c_str(), "savePotential", "keltorModule");
      return false;
    }
    m_spModuleDesc->SetSavePotential(eSavePotential);
  }
  return true;
}

std::shared_ptr<CXMLEltParse_keltorBaseModule> CXMLEltParse_keltorBaseModule::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CModuleDesc> spModuleDesc) {
  return CreateChild<CXMLEltParse_keltorBaseModule>(std::move(spParentParser), std::move(spModuleDesc));
}

bool CXMLEltParse_keltorBaseModule::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spModuleDesc)) return false;
  KeltorPtr<CKVString> lvStrName;
  CZTString strKeltorVersion;
  for (const char** arrAttr = arrAttributes; HasMoreAttributes(arrAttr); arrAttr += 2) {
    if (MatchAttr_String(arrAttr, "name", lvStrName) || MatchAttr_String(arrAttr, "keltorVersion", strKeltorVersion))
      continue;
    return RefuseUnknownAttribute(arrAttr);
  }
  auto missing = [](const char* szAttr) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", "keltorBaseModule", szAttr);
    return false;
  };
  if (!lvStrName) return missing("name");
  if (strKeltorVersion.empty()) return missing("keltorVersion");

  CKVString* lvStrDescName = m_spModuleDesc->GetModuleRef().GetFullName();
  if (std::strcmp(TextOf(lvStrName.get()), TextOf(lvStrDescName)) != 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "While loading module %s (0x%p), got description of module %s (0x%p) instead", TextOf(lvStrDescName),
           static_cast<const void*>(lvStrDescName), TextOf(lvStrName.get()), static_cast<const void*>(lvStrName.get()));
    return false;
  }
  if (!m_spModuleDesc->SetKeltorVersion(strKeltorVersion.c_str())) {
    zt_LogCallFailed("m_spModuleDesc->SetKeltorVersion(strKeltorVersion)");
    return false;
  }
  return true;
}

// ---- import ----

std::shared_ptr<CXMLEltParse_moduleContents_import> CXMLEltParse_moduleContents_import::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CModuleDesc> spModuleDesc) {
  return CreateChild<CXMLEltParse_moduleContents_import>(std::move(spParentParser), std::move(spModuleDesc));
}

bool CXMLEltParse_moduleContents_import::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spModuleDesc)) return false;
  KeltorPtr<CKVString> lvStrModule;
  KeltorPtr<CKVString> lvStrAlias;
  bool bUsing = false;
  for (const char** arrAttr = arrAttributes; HasMoreAttributes(arrAttr); arrAttr += 2) {
    if (MatchAttr_String(arrAttr, "module", lvStrModule)) continue;
    if (MatchAttr_BoolDefaultFalse(arrAttr, "default", bUsing)) {
      if (!bUsing) return false;  // the matcher has logged the value
      continue;
    }
    if (MatchAttr_String(arrAttr, "as", lvStrAlias)) continue;
    return RefuseUnknownAttribute(arrAttr);
  }
  if (!lvStrModule) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", "import", "module");
    return false;
  }
  CModuleRef objRef;
  if (!CModuleRef::FromString(lvStrModule.get(), objRef)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' is not a valid module reference for <%s>.", lvStrModule->CStr(),
           "import");
    return false;
  }
  return m_spModuleDesc->AddImport(CModuleImportInfo(objRef, lvStrAlias, bUsing));
}

// ---- include ----

std::shared_ptr<CXMLEltParse_moduleContents_include> CXMLEltParse_moduleContents_include::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CModuleDesc> spModuleDesc) {
  return CreateChild<CXMLEltParse_moduleContents_include>(std::move(spParentParser), std::move(spModuleDesc));
}

bool CXMLEltParse_moduleContents_include::HandleStart(const char** arrAttributes) {
  if (HasMoreAttributes(arrAttributes)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Some attributes specified for <%s> that takes no attributes.",
           "include");
    return false;
  }
  return true;
}

bool CXMLEltParse_moduleContents_include::HandleCharData(const char* arrCharData, int nLength) {
  if (!ZT_CHECK_HANDED_IN(arrCharData)) return false;
  if (nLength > 0) m_strText.append(arrCharData, static_cast<std::size_t>(nLength));
  return true;
}

bool CXMLEltParse_moduleContents_include::HandleEnd() {
  if (!ZT_CHECK_NOT_NULL(m_spModuleDesc)) return false;
  const std::filesystem::path pathDir(m_spModuleDesc->GetDirectory().ToStd());
  const std::filesystem::path pathRoot = m_spModuleDesc->GetContainmentRoot();
  bool bAllFound = true;
  const std::string_view svText(m_strText);
  std::size_t nStart = 0;
  while (nStart <= svText.size()) {
    const std::size_t nEnd = std::min(svText.find('\n', nStart), svText.size());
    std::string_view svLine = svText.substr(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    const std::size_t nFirst = svLine.find_first_not_of(" \t");
    if (nFirst == std::string_view::npos) continue;
    svLine = svLine.substr(nFirst, svLine.find_last_not_of(" \t") - nFirst + 1);

    const std::string strName = zt::content::NormaliseSeparators(svLine);
    // An included document is a file of this module: never a path that climbs out of it.
    if (!zt::content::IsSinglePathComponent(strName)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Included name '%s' is not a file name inside the module directory",
             strName.c_str());
      bAllFound = false;
      continue;
    }
    std::filesystem::path pathFile;
    if (zt::content::ResolvePath(pathDir, strName, pathRoot, pathFile)) {
      m_spModuleDesc->AddFile(CZTString(pathFile.string()));
    } else {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "File '%s' doesn't exist", (pathDir / strName).string().c_str());
      bAllFound = false;
    }
  }
  return bAllFound;
}
