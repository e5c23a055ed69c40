// CCmdUnloadModule: the console command "unload module".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdUnloadModule : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdUnloadModule";
  static constexpr const char* kCommand = "unload module";
  static constexpr const char* kHelp = "Unloads a module.  Usage: unload module <fully qualified module name>";
  static inline const std::string ms_strClassName = "CCmdUnloadModule";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
