#include "virizorave/commands/CCmdDumpHeap.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

CClassSpecification* CCmdDumpHeap::CreateClassSpec() { return new CClassSpecification(0, "CCmdDumpHeap", "CmdDumpHeap"); }

KeltorPtr<CCommand> CCmdDumpHeap::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpHeap>(pPool); }

bool CCmdDumpHeap::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpHeap::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
