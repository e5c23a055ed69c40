// CCmdDumpChildStats: the console command "dump child stats".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpChildStats : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpChildStats";
  static constexpr const char* kCommand = "dump child stats";
  static constexpr const char* kHelp = "Dumps stats for an object's properties.  Usage: dump child stats <object ID> [propName]";
  static inline const std::string ms_strClassName = "CCmdDumpChildStats";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
