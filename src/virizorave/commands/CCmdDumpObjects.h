// CCmdDumpObjects: the console command "dump objects".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpObjects : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpObjects";
  static constexpr const char* kCommand = "dump objects";
  static constexpr const char* kHelp = "Dumps all objects in the Object Manager";
  static inline const std::string ms_strClassName = "CCmdDumpObjects";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
