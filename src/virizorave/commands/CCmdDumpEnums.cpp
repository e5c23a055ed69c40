#include "virizorave/commands/CCmdDumpEnums.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

KeltorPtr<CCommand> CCmdDumpEnums::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpEnums>(pPool); }

bool CCmdDumpEnums::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpEnums::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
