// CCmdDumpNameSpaces: the console command "dump namespaces".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpNameSpaces : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpNameSpaces";
  static constexpr const char* kCommand = "dump namespaces";
  static constexpr const char* kHelp = "Dumps the name spaces in the Object Manager.";
  static inline const std::string ms_strClassName = "CCmdDumpNameSpaces";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
