// CCmdSetLogLevel: the console command "set log level".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdSetLogLevel : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdSetLogLevel";
  static constexpr const char* kCommand = "set log level";
  static constexpr const char* kHelp = "Sets the log level for a source.  Usage: set log level <source name> <level>";
  static inline const std::string ms_strClassName = "CCmdSetLogLevel";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
