// CCmdLoadModule: the console command "load module".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdLoadModule : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdLoadModule";
  static constexpr const char* kCommand = "load module";
  static constexpr const char* kHelp = "Loads a module.  Usage: load module <fully qualified module name>";
  static inline const std::string ms_strClassName = "CCmdLoadModule";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
