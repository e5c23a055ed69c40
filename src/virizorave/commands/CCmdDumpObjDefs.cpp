#include "virizorave/commands/CCmdDumpObjDefs.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

KeltorPtr<CCommand> CCmdDumpObjDefs::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdDumpObjDefs>(pPool); }

bool CCmdDumpObjDefs::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdDumpObjDefs::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
