#include "virizorave/commands/CCmdUnloadModule.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdUnloadModule::CreateClassSpec() { return new CClassSpecification(0, "CCmdUnloadModule", "CmdUnloadModule"); }

KeltorPtr<CCommand> CCmdUnloadModule::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdUnloadModule>(pPool); }

bool CCmdUnloadModule::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdUnloadModule::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
