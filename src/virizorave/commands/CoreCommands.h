// The core module's console commands, registered in table order into a module's items.
#pragma once

class CModuleClassItems;

namespace zt::commands {
void AddCoreCommands(CModuleClassItems& rItems);
}  // namespace zt::commands
