#include "virizorave/commands/CCmdDumpQueryGraph.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpQueryGraph::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpQueryGraph", "CmdDumpQueryGraph"); }

KeltorPtr<CCommand> CCmdDumpQueryGraph::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpQueryGraph>(pPool); }

bool CCmdDumpQueryGraph::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpQueryGraph::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
