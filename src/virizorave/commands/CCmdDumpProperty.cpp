#include "virizorave/commands/CCmdDumpProperty.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpProperty::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpProperty", "CmdDumpProperty"); }

KeltorPtr<CCommand> CCmdDumpProperty::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpProperty>(pPool); }

bool CCmdDumpProperty::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpProperty::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
