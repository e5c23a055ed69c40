#include "virizorave/commands/CCmdDumpOrphans.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpOrphans::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpOrphans", "CmdDumpOrphans"); }

KeltorPtr<CCommand> CCmdDumpOrphans::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpOrphans>(pPool); }

bool CCmdDumpOrphans::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpOrphans::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
