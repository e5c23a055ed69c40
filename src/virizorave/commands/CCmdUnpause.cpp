#include "virizorave/commands/CCmdUnpause.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

KeltorPtr<CCommand> CCmdUnpause::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdUnpause>(pPool); }

bool CCmdUnpause::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdUnpause::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
