// What the core commands share until each gets its behaviour: creation in the pool and the line
// that says a command cannot run yet.
#pragma once

#include "virizorave/commands/CCommand.h"
#include "virizorave/context/CKeltorPool.h"

namespace zt::commands {

template <typename T>
KeltorPtr<CCommand> CreateCommand(CKeltorPool* pPool) {
  if (!pPool) {
    zt_LogHandedInNull("pPool");
    return nullptr;
  }
  KeltorPtr<T> lvCommand = pPool->CreateValue<T>();
  return KeltorPtr<CCommand>(lvCommand.get());
}

// Logs that the command has no behaviour yet; false.
bool LogNotAvailableYet(const char* szCommand);

}  // namespace zt::commands
