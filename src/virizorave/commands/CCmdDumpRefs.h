// CCmdDumpRefs: the console command "dump refs".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpRefs : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpRefs";
  static constexpr const char* kCommand = "dump refs";
  static constexpr const char* kHelp = "Dumps references to an object. Usage: dump refs <object ID>";
  static inline const std::string ms_strClassName = "CCmdDumpRefs";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
