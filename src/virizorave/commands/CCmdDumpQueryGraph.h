// CCmdDumpQueryGraph: the console command "dump query graph".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpQueryGraph : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpQueryGraph";
  static constexpr const char* kCommand = "dump query graph";
  static constexpr const char* kHelp = "Dumps a property's query internals to a graph.  Usage: dump query graph <object ID> <property> <filename>";
  static inline const std::string ms_strClassName = "CCmdDumpQueryGraph";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
