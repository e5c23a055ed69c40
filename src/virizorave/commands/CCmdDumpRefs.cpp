#include "virizorave/commands/CCmdDumpRefs.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpRefs::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpRefs", "CmdDumpRefs"); }

KeltorPtr<CCommand> CCmdDumpRefs::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpRefs>(pPool); }

bool CCmdDumpRefs::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpRefs::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
