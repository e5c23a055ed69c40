// keltor-host: loads the engine extension library, starts it with this host's service table,
// prints the library's log lines and cleans it up again.
//
//   keltor-host [path/to/keltor-trelmarext_keltor-2_15.so]
//
// Without an argument the library is looked for next to this program, then where the build put it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "launcher/CExtensionHost.h"

namespace {

constexpr const char* kLibraryFileName = "keltor-trelmarext_keltor-2_15.so";

std::filesystem::path FindLibrary() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = self.parent_path() / kLibraryFileName;
    if (std::filesystem::exists(beside, ec)) return beside;
  }
#ifdef KELTOR_ENGINE_LIBRARY_PATH
  return KELTOR_ENGINE_LIBRARY_PATH;
#else
  return kLibraryFileName;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path path = argc > 1 ? std::filesystem::path(argv[1]) : FindLibrary();

  CExtensionHost host;
  host.SetLogStream(stdout);
  if (!host.Load(path)) {
    std::fprintf(stderr, "keltor-host: cannot load %s: %s\n", path.c_str(), host.GetError().c_str());
    return 1;
  }
  std::printf("keltor-host: loaded %s\n", path.c_str());

  TE2Funcs funcs = CExtensionHost::MakeFunctionTable();
  if (!host.Init(&funcs)) {
    std::fprintf(stderr, "keltor-host: TE2_Init refused the host\n");
    return 1;
  }
  std::printf("keltor-host: TE2_Init succeeded, extension functions version %u\n", funcs.version);

  host.Cleanup();
  std::printf("keltor-host: cleaned up\n");
  return 0;
}
