// CCmdRemoveProperty: the console command "remove property".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdRemoveProperty : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdRemoveProperty";
  static constexpr const char* kCommand = "remove property";
  static constexpr const char* kHelp = "Removes a property from a variable list of properties.  Usage: removeProperty <object ID> <property> [index]";
  static inline const std::string ms_strClassName = "CCmdRemoveProperty";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
