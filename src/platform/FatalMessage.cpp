#include "platform/FatalMessage.h"

#include <cstdio>
#include <mutex>

namespace zt::platform {
namespace {
std::mutex& SinkMutex() {
  static std::mutex s_mutex;
  return s_mutex;
}
FatalMessageSink& Sink() {
  static FatalMessageSink s_sink;
  return s_sink;
}
}  // namespace

void ShowFatalMessage(std::string_view caption, std::string_view text) {
  std::lock_guard lock(SinkMutex());
  if (Sink()) {
    Sink()(caption, text);
    return;
  }
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data());
}

FatalMessageSink SetFatalMessageSink(FatalMessageSink sink) {
  std::lock_guard lock(SinkMutex());
  FatalMessageSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

}  // namespace zt::platform
