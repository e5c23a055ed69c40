// CCmdDumpQueryInternals: the console command "dump query internals".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpQueryInternals : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpQueryInternals";
  static constexpr const char* kCommand = "dump query internals";
  static constexpr const char* kHelp = "Dumps a property's query internals.  Usage: dump query internals <object ID> <property>";
  static inline const std::string ms_strClassName = "CCmdDumpQueryInternals";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
