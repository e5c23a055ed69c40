// CCmdDumpLogSources: the console command "dump sources".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpLogSources : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpLogSources";
  static constexpr const char* kCommand = "dump sources";
  static constexpr const char* kHelp = "Dumps all the log sources and their state.  Usage: dump sources";
  static inline const std::string ms_strClassName = "CCmdDumpLogSources";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
