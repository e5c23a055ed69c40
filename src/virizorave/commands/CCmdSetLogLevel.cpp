#include "virizorave/commands/CCmdSetLogLevel.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdSetLogLevel::CreateClassSpec() { return new CClassSpecification(0, "CCmdSetLogLevel", "CmdSetLogLevel"); }

KeltorPtr<CCommand> CCmdSetLogLevel::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdSetLogLevel>(pPool); }

bool CCmdSetLogLevel::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdSetLogLevel::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
