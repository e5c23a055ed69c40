#include "virizorave/commands/CCmdPause.h"

#include "virizorave/commands/CoreCommandStub.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"

KeltorPtr<CCommand> CCmdPause::Create(CKeltorPool* pPool) { return zt::commands::CreateCommand<CCmdPause>(pPool); }

bool CCmdPause::ParseCommandLine(int32_t argc, const CZTString* lpStrArgs) {
  (void)argc, (void)lpStrArgs;
  return true;
}

bool CCmdPause::Execute() { return zt::commands::LogNotAvailableYet(kCommand); }
