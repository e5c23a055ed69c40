#include "virizorave/commands/CCmdLoadModule.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdLoadModule::CreateClassSpec() { return new CClassSpecification(0, "CCmdLoadModule", "CmdLoadModule"); }

KeltorPtr<CCommand> CCmdLoadModule::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdLoadModule>(pPool); }

bool CCmdLoadModule::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdLoadModule::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
