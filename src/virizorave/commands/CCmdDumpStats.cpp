#include "virizorave/commands/CCmdDumpStats.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpStats::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpStats", "CmdDumpStats"); }

KeltorPtr<CCommand> CCmdDumpStats::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpStats>(pPool); }

bool CCmdDumpStats::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpStats::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
