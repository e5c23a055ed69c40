#include "virizorave/commands/CCmdDumpLogSources.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpLogSources::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpLogSources", "CmdDumpLogSources"); }

KeltorPtr<CCommand> CCmdDumpLogSources::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpLogSources>(pPool); }

bool CCmdDumpLogSources::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpLogSources::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
