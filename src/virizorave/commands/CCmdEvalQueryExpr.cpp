#include "virizorave/commands/CCmdEvalQueryExpr.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdEvalQueryExpr::CreateClassSpec() { return new CClassSpecification(0, "CCmdEvalQueryExpr", "CmdEvalQueryExpr"); }

KeltorPtr<CCommand> CCmdEvalQueryExpr::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdEvalQueryExpr>(pPool); }

bool CCmdEvalQueryExpr::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdEvalQueryExpr::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
