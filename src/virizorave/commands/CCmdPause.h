// CCmdPause: the console command "pause".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdPause : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdPause";
  static constexpr const char* kCommand = "pause";
  static constexpr const char* kHelp = "Pauses the pool's runnable";

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
