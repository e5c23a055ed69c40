// CCmdDumpStats: the console command "dump stats".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpStats : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpStats";
  static constexpr const char* kCommand = "dump stats";
  static constexpr const char* kHelp = "Dumps all stats of object manager";
  static inline const std::string ms_strClassName = "CCmdDumpStats";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
