// CCmdUnpause: the console command "unpause".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdUnpause : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdUnpause";
  static constexpr const char* kCommand = "unpause";
  static constexpr const char* kHelp = "unpauses the pool's runnable";

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
