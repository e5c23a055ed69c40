#include "virizorave/commands/CCmdDumpDatabase.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

KeltorPtr<CCommand> CCmdDumpDatabase::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpDatabase>(pPool); }

bool CCmdDumpDatabase::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpDatabase::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
