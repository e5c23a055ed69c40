#include "platform/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace zt::platform {
namespace {
std::mutex& SinkMutex() {
  static std::mutex s_mutex;
  return s_mutex;
}
DebugOutputSink& Sink() {
  static DebugOutputSink s_sink;
  return s_sink;
}
bool DefaultGoesToStderr() {
  static const bool s_bStderr = [] {
    const char* sz = std::getenv("ZT_DEBUG_OUTPUT");
    return sz && std::strcmp(sz, "stderr") == 0;
  }();
  return s_bStderr;
}
}  // namespace

void OutputDebugText(std::string_view text) {
  std::lock_guard lock(SinkMutex());
  if (Sink()) {
    Sink()(text);
  } else if (DefaultGoesToStderr()) {
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
  std::lock_guard lock(SinkMutex());
  DebugOutputSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

}  // namespace zt::platform
