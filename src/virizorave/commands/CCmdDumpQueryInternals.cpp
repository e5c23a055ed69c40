#include "virizorave/commands/CCmdDumpQueryInternals.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpQueryInternals::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpQueryInternals", "CmdDumpQueryInternals"); }

KeltorPtr<CCommand> CCmdDumpQueryInternals::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpQueryInternals>(pPool); }

bool CCmdDumpQueryInternals::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpQueryInternals::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
