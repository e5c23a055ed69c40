// CCmdDumpDatabase: the console command "dump database".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpDatabase : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpDatabase";
  static constexpr const char* kCommand = "dump database";
  static constexpr const char* kHelp = "Dumps the entire Object Manager.";

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
