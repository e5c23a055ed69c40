// CModuleDesc: what a module's description file "module.kmd" says about it (engine version,
// runnable, library name, save potential, imports, included documents), plus the module items
// its library binds. Always held by shared pointer: Load hands one to the document's parsers.
//
//   auto spDesc = std::make_shared<CModuleDesc>(objRef, strModuleDir);
//   if (!spDesc->Load(pPool)) ...            // logged; the pool's fail code is 2
//   for (const CModuleImportInfo& rImport : spDesc->GetImports()) ... rImport.GetModuleRef() ...
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "virizorave/context/CKeltorVersion.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/ModuleSavePotential.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/CZTString.h"

class CKeltorPool;
class CModuleItems;

// One import of a description, in file order.
class CModuleImportInfo {
 public:
  CModuleImportInfo(const CModuleRef& rModuleRef, KeltorPtr<CKVString> lvStrAlias, bool bUsing)
      : m_objModuleRef(rModuleRef), m_lvStrAlias(std::move(lvStrAlias)), m_bUsing(bUsing) {}

  const CModuleRef& GetModuleRef() const { return m_objModuleRef; }
  // The `as` name, null when the import gives none (an empty one stays an empty string).
  CKVString* GetAlias() const { return m_lvStrAlias.get(); }
  // The `default` flag.
  bool IsUsing() const { return m_bUsing; }

 private:
  CModuleRef m_objModuleRef;
  KeltorPtr<CKVString> m_lvStrAlias;
  bool m_bUsing;
};

class CModuleDesc : public std::enable_shared_from_this<CModuleDesc> {
 public:
  static constexpr const char* kDescFileName = "module.kmd";

  CModuleDesc(const CModuleRef& rModuleRef, const CZTString& strDirectory);
  ~CModuleDesc();
  CModuleDesc(const CModuleDesc&) = delete;
  CModuleDesc& operator=(const CModuleDesc&) = delete;

  // Reads kDescFileName of the directory. A missing, empty or malformed file, or one that names
  // another module, fails with the pool's fail code set to 2.
  bool Load(CKeltorPool* pPool);

  const CModuleRef& GetModuleRef() const { return m_objModuleRef; }
  const CZTString& GetDirectory() const { return m_strDirectory; }
  const CKeltorVersion& GetKeltorVersion() const { return m_objKeltorVersion; }
  const CZTString& GetRunnableName() const { return m_strRunnableName; }
  const CZTString& GetDLLName() const { return m_strDLLName; }
  ModuleSavePotential GetSavePotential() const { return m_eSavePotential; }
  const std::vector<CModuleImportInfo>& GetImports() const { return m_vecImports; }
  // Full paths: the directory joined with each included name.
  const std::vector<CZTString>& GetFiles() const { return m_vecFiles; }

  // The setters the description's parsers call; each succeeds.
  bool SetKeltorVersion(const char* szVersion);
  bool SetRunnableName(const CZTString& strRunnableName);
  bool SetDLLName(const CZTString& strDLLName);
  bool SetSavePotential(ModuleSavePotential eSavePotential);
  bool AddImport(const CModuleImportInfo& rImport);
  bool AddFile(const CZTString& strFullPath);

  // Included documents and the description file must resolve inside this folder, also through
  // symbolic links; the module directory when none is set (a repository sets its root).
  void SetContainmentRoot(const std::filesystem::path& pathRoot) { m_pathContainmentRoot = pathRoot; }
  std::filesystem::path GetContainmentRoot() const;

  // Binds the module items once; a second binding without a clear is refused.
  bool SetModuleItems(CModuleItems* pModuleItems);
  // Unbinds and releases; true also when nothing was bound.
  bool ClearModuleItems();
  CModuleItems* GetModuleItems() const { return m_pModuleItems; }

 private:
  CModuleRef m_objModuleRef;
  CZTString m_strDirectory;
  CKeltorVersion m_objKeltorVersion;
  CZTString m_strRunnableName;
  CZTString m_strDLLName;
  ModuleSavePotential m_eSavePotential = DONT_CARE;
  CModuleItems* m_pModuleItems = nullptr;  // one CModuleItems::AddRef held while bound
  std::vector<CModuleImportInfo> m_vecImports;
  std::vector<CZTString> m_vecFiles;
  std::filesystem::path m_pathContainmentRoot;
};
