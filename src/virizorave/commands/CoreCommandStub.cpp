#include "virizorave/commands/CoreCommandStub.h"

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::commands {

bool LogNotAvailableYet(const char* szCommand) {
  ZT_LOG(g_LogSrc_Command, ZT_LOG_WARN, "Command \"%s\" is not available yet.", szCommand ? szCommand : "");
  return false;
}

}  // namespace zt::commands
