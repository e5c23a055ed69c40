// CCmdDumpOrphans: the console command "dump orphans".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpOrphans : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpOrphans";
  static constexpr const char* kCommand = "dump orphans";
  static constexpr const char* kHelp = "Dumps all non-top-level objects that don't have parents (that are in Object Manager's id map)";
  static inline const std::string ms_strClassName = "CCmdDumpOrphans";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
