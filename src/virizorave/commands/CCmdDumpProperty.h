// CCmdDumpProperty: the console command "dump property".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpProperty : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpProperty";
  static constexpr const char* kCommand = "dump property";
  static constexpr const char* kHelp = "Dumps a property.  Usage: dump property <object ID> <property> [optional prop name to display if <property> holds objects]";
  static inline const std::string ms_strClassName = "CCmdDumpProperty";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
