// CCmdDumpObjDefs: the console command "dump defs".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpObjDefs : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpObjDefs";
  static constexpr const char* kCommand = "dump defs";
  static constexpr const char* kHelp = "Dumps all object definitions in object manager";

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
