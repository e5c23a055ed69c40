// CCmdDumpEnums: the console command "dump enums".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpEnums : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpEnums";
  static constexpr const char* kCommand = "dump enums";
  static constexpr const char* kHelp = "Dumps all enumerations in object manager";

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
