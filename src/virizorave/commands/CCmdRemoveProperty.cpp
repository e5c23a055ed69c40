#include "virizorave/commands/CCmdRemoveProperty.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdRemoveProperty::CreateClassSpec() { return new CClassSpecification(0, "CCmdRemoveProperty", "CmdRemoveProperty"); }

KeltorPtr<CCommand> CCmdRemoveProperty::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdRemoveProperty>(pPool); }

bool CCmdRemoveProperty::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdRemoveProperty::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
