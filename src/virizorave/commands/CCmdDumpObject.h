// CCmdDumpObject: the console command "show object".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpObject : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpObject";
  static constexpr const char* kCommand = "show object";
  static constexpr const char* kHelp = "Shows a single object. Usage: show object <object ID>";
  static inline const std::string ms_strClassName = "CCmdDumpObject";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
