#include "virizorave/commands/CCmdDumpChildStats.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpChildStats::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpChildStats", "CmdDumpChildStats"); }

KeltorPtr<CCommand> CCmdDumpChildStats::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpChildStats>(pPool); }

bool CCmdDumpChildStats::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpChildStats::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
