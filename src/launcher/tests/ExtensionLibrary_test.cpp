// The built engine extension library as a host meets it: what it exports, how it starts and stops
// through dlopen, and that two copies of it in one process share nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "launcher/CExtensionHost.h"
#include "testsupport/TempDir.h"

namespace {

const std::filesystem::path kLibraryPath = KELTOR_ENGINE_LIBRARY_PATH;

struct CommandResult {
  int nExitCode = -1;
  std::string strOutput;
};

CommandResult RunCommand(const std::string& strCommand) {
  CommandResult result;
  FILE* pPipe = popen(strCommand.c_str(), "r");
  if (!pPipe) return result;
  std::array<char, 4096> buffer;
  size_t nRead;
  while ((nRead = fread(buffer.data(), 1, buffer.size(), pPipe)) > 0) result.strOutput.append(buffer.data(), nRead);
  const int nStatus = pclose(pPipe);
  result.nExitCode = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
  return result;
}

bool HasText(const std::vector<HostLogLine>& vecLines, const std::string& strText) {
  for (const auto& line : vecLines)
    if (line.strText == strText) return true;
  return false;
}

}  // namespace

TEST(ExtensionLibrary, ExportsOnlyItsTwoEntryPoints) {
  const CommandResult result =
      RunCommand(std::string(KELTOR_NM_PROGRAM) + " -D --defined-only " + kLibraryPath.string() + " 2>&1");
  ASSERT_EQ(result.nExitCode, 0) << result.strOutput;
  std::set<std::string> setSymbols;
  std::istringstream lines(result.strOutput);
  std::string strLine;
  while (std::getline(lines, strLine)) {
    // "address type name": every defined symbol, whatever its type letter.
    std::istringstream fields(strLine);
    std::string strAddress, strType, strName;
    if (fields >> strAddress >> strType >> strName) setSymbols.insert(strName);
  }
  EXPECT_EQ(setSymbols, (std::set<std::string>{"TE2_Init", "TE2_Cleanup"})) << result.strOutput;
}

TEST(ExtensionLibrary, StartsLogsToItsHostAndStops) {
  CExtensionHost host;
  ASSERT_TRUE(host.Load(kLibraryPath)) << host.GetError();
  TE2Funcs funcs = CExtensionHost::MakeFunctionTable();
  ASSERT_TRUE(host.Init(&funcs));
  EXPECT_EQ(funcs.version, 7u);
  EXPECT_TRUE(host.GetLogLines().empty()) << "lines of the start reached the host";

  // A failing slot logs through the host.
  EXPECT_EQ(funcs.TE2_GetServerStatus(nullptr), 4);
  auto vecLines = host.GetLogLines();
  ASSERT_EQ(vecLines.size(), 1u);
  EXPECT_EQ(vecLines[0].strText, "Handed in NULL TE2Server");
  EXPECT_EQ(vecLines[0].nLevel, 1);
  EXPECT_EQ(vecLines[0].strFunction, "CExtServer::TE2_GetServerStatus");
  EXPECT_EQ(vecLines[0].strFile, "CExtServer");

  host.Cleanup();
  EXPECT_TRUE(HasText(host.GetLogLines(), "Cleaning up Keltor extension"));
  // The library stays mapped; its slots still answer but reach no host any more.
  host.ClearLogLines();
  EXPECT_EQ(funcs.TE2_GetServerStatus(nullptr), 4);
  EXPECT_TRUE(host.GetLogLines().empty());
}

TEST(ExtensionLibrary, RefusedStartCanBeFollowedByASuccessfulOne) {
  CExtensionHost host;
  ASSERT_TRUE(host.Load(kLibraryPath)) << host.GetError();
  TRFuncs oldHost = host.MakeServiceTable();
  oldHost.version = 3;
  TE2Funcs funcs = CExtensionHost::MakeFunctionTable();
  EXPECT_FALSE(host.GetInitFunc()(&oldHost, &funcs));
  EXPECT_EQ(funcs.version, 0u);
  EXPECT_TRUE(host.GetLogLines().empty());

  // Cleaning up a library that never started does no harm either.
  host.GetCleanupFunc()();
  host.GetCleanupFunc()();

  ASSERT_TRUE(host.Init(&funcs));
  EXPECT_EQ(funcs.version, 7u);
  host.Cleanup();
}

TEST(ExtensionLibrary, TwoCopiesHaveTheirOwnLoggersAndRegistries) {
  zt::test::TempDir temp;
  const auto pathA = temp / "engine-a.so";
  const auto pathB = temp / "engine-b.so";
  std::filesystem::copy_file(kLibraryPath, pathA);
  std::filesystem::copy_file(kLibraryPath, pathB);

  CExtensionHost hostA, hostB;
  ASSERT_TRUE(hostA.Load(pathA)) << hostA.GetError();
  ASSERT_TRUE(hostB.Load(pathB)) << hostB.GetError();
  ASSERT_NE(hostA.GetInitFunc(), hostB.GetInitFunc());

  TE2Funcs funcsA = CExtensionHost::MakeFunctionTable();
  TE2Funcs funcsB = CExtensionHost::MakeFunctionTable();
  ASSERT_TRUE(hostA.Init(&funcsA));
  // With shared registries the second object core would refuse to register its parsers, and with a
  // shared logger the second start would log "Logged through keltor" to the first host.
  ASSERT_TRUE(hostB.Init(&funcsB));
  EXPECT_TRUE(hostA.GetLogLines().empty());
  EXPECT_TRUE(hostB.GetLogLines().empty());

  EXPECT_FALSE(funcsA.TE2_FinishOperation(nullptr));
  EXPECT_EQ(hostA.GetLogLines().size(), 1u);
  EXPECT_TRUE(hostB.GetLogLines().empty());

  hostA.Cleanup();
  EXPECT_TRUE(HasText(hostA.GetLogLines(), "Cleaning up Keltor extension"));
  EXPECT_TRUE(hostB.GetLogLines().empty());
  // B runs on after A stopped.
  EXPECT_EQ(funcsB.TE2_GetOperationStatus(nullptr), 2);
  EXPECT_TRUE(HasText(hostB.GetLogLines(), "Handed in NULL pvOperation"));
  hostB.Cleanup();
}

TEST(KeltorHost, LoadsStartsAndCleansUpTheLibrary) {
  const CommandResult result = RunCommand(std::string(KELTOR_HOST_PROGRAM_PATH) + " 2>&1");
  EXPECT_EQ(result.nExitCode, 0) << result.strOutput;
  EXPECT_NE(result.strOutput.find("keltor-host: TE2_Init succeeded, extension functions version 7"),
            std::string::npos)
      << result.strOutput;
  EXPECT_NE(result.strOutput.find("CExtension::Cleanup: Cleaning up Keltor extension"), std::string::npos)
      << result.strOutput;
}

TEST(KeltorHost, ReportsALibraryItCannotLoad) {
  zt::test::TempDir temp;
  const CommandResult result =
      RunCommand(std::string(KELTOR_HOST_PROGRAM_PATH) + " " + (temp / "missing.so").string() + " 2>&1");
  EXPECT_EQ(result.nExitCode, 1);
  EXPECT_NE(result.strOutput.find("cannot load"), std::string::npos) << result.strOutput;
}
