#include "virizorave/commands/CCmdDumpObject.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpObject::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpObject", "CmdDumpObject"); }

KeltorPtr<CCommand> CCmdDumpObject::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpObject>(pPool); }

bool CCmdDumpObject::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpObject::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
