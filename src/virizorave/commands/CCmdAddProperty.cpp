#include "virizorave/commands/CCmdAddProperty.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdAddProperty::CreateClassSpec() { return new CClassSpecification(0, "CCmdAddProperty", "CmdAddProperty"); }

KeltorPtr<CCommand> CCmdAddProperty::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdAddProperty>(pPool); }

bool CCmdAddProperty::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdAddProperty::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
