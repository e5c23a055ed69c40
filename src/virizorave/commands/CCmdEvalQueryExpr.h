// CCmdEvalQueryExpr: the console command "eval".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdEvalQueryExpr : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdEvalQueryExpr";
  static constexpr const char* kCommand = "eval";
  static constexpr const char* kHelp = "Evaluates a query expression using an object as the self value.  Usage: eval <self object ID> <expression>";
  static inline const std::string ms_strClassName = "CCmdEvalQueryExpr";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
