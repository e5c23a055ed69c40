#include "virizorave/commands/CCmdDumpObjects.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpObjects::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpObjects", "CmdDumpObjects"); }

KeltorPtr<CCommand> CCmdDumpObjects::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpObjects>(pPool); }

bool CCmdDumpObjects::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpObjects::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
