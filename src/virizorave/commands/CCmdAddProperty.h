// CCmdAddProperty: the console command "add property".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdAddProperty : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdAddProperty";
  static constexpr const char* kCommand = "add property";
  static constexpr const char* kHelp = "Adds a property to a variable list of properties.  Usage: addProperty <object ID> <property> <value>";
  static inline const std::string ms_strClassName = "CCmdAddProperty";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
