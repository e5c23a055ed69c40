// Stand-in for the debugger output stream: a process-wide sink that tests and hosts can replace.
// By default the text is dropped, as it is on a machine where no debugger listens; set the
// environment variable ZT_DEBUG_OUTPUT=stderr to see it.
#pragma once

#include <functional>
#include <string_view>

namespace zt::platform {

using DebugOutputSink = std::function<void(std::string_view)>;

void OutputDebugText(std::string_view text);
// Replaces the sink and returns the previous one; an empty sink restores the default.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

}  // namespace zt::platform
