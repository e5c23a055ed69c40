// Stand-in for the modal fatal-error message box: a line on standard error. Never blocks, so that
// it is safe in CI and in headless runs; tests can capture what would have been shown.
#pragma once

#include <functional>
#include <string_view>

namespace zt::platform {

using FatalMessageSink = std::function<void(std::string_view caption, std::string_view text)>;

void ShowFatalMessage(std::string_view caption, std::string_view text);
FatalMessageSink SetFatalMessageSink(FatalMessageSink sink);

}  // namespace zt::platform
