#include "virizorave/commands/CCmdSetProperty.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdSetProperty::CreateClassSpec() { return new CClassSpecification(0, "CCmdSetProperty", "CmdSetProperty"); }

KeltorPtr<CCommand> CCmdSetProperty::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdSetProperty>(pPool); }

bool CCmdSetProperty::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdSetProperty::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
