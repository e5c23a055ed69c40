// CCmdSetProperty: the console command "set property".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdSetProperty : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdSetProperty";
  static constexpr const char* kCommand = "set property";
  static constexpr const char* kHelp = "Sets a property of an object.  Usage: setProperty <object ID> <property> [index] <value>";
  static inline const std::string ms_strClassName = "CCmdSetProperty";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
