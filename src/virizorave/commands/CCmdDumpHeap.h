// CCmdDumpHeap: the console command "dump heap".
#pragma once

#include <string>

#include "virizorave/commands/CCommand.h"

class CCmdDumpHeap : public CCommand {
 public:
  static constexpr const char* kTypeName = "CmdDumpHeap";
  static constexpr const char* kCommand = "dump heap";
  static constexpr const char* kHelp = "Dumps stats on a heap or all heaps. Usage: dump heap <heap index> OR dump heap all";
  static inline const std::string ms_strClassName = "CCmdDumpHeap";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CCommand> Create(CKeltorPool* pPool);

  bool ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) override;
  bool Execute() override;
};
