#include "virizorave/commands/CCmdDumpNameSpaces.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpNameSpaces::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpNameSpaces", "CmdDumpNameSpaces"); }

KeltorPtr<CCommand> CCmdDumpNameSpaces::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpNameSpaces>(pPool); }

bool CCmdDumpNameSpaces::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpNameSpaces::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
