// The command factory: lookup by words in any letter case, refused duplicates, listeners, and the
// execution of a queued line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/commands/CCommand.h"
#include "virizorave/commands/CCommandFactory.h"
#include "virizorave/modules/CModuleRepository.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "virizorave/objects/CObjectManager.h"
#include "testsupport/TempDir.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

class TCommandListener : public CCallbackCommandFactory {
 public:
  void CommandAdded(int32_t nIndex, const CZTString& strCommand, const CZTString& /*strUsage*/) override {
    vecHeard.push_back("added " + std::to_string(nIndex) + " " + strCommand.c_str());
  }
  void CommandRemoved(int32_t nIndex, const CZTString& strCommand) override {
    vecHeard.push_back("removed " + std::to_string(nIndex) + " " + strCommand.c_str());
  }
  std::vector<std::string> vecHeard;
};

class CommandFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_fixture.Start());
    m_pPool = m_fixture.Get();
    m_pFactory = m_pPool->GetObjectManager()->GetCommandFactory();
    ASSERT_NE(m_pFactory, nullptr);
  }
  PoolFixture m_fixture;
  CKeltorPool* m_pPool = nullptr;
  CCommandFactory* m_pFactory = nullptr;
};

TEST_F(CommandFactoryTest, WordsAreFoundInAnyLetterCaseAndDuplicatesAreRefused) {
  const int32_t nIndex = m_pFactory->FindCommand("dump database");
  ASSERT_GE(nIndex, 0);
  EXPECT_EQ(m_pFactory->FindCommand("DUMP DATABASE"), nIndex);
  LogCapture capture;
  m_pFactory->AddCommandCreateFunction(CZTString("CmdDumpDatabase"), CZTString("other words"), CZTString("u"), nullptr,
                                       nullptr);
  m_pFactory->AddCommandCreateFunction(CZTString("CmdOther"), CZTString("Dump Database"), CZTString("u"), nullptr,
                                       nullptr);
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{
                "Tried to add command with same type name: \"CmdDumpDatabase\" \"other words\" \"u\"",
                "Tried to add command with same command name: \"CmdOther\" \"Dump Database\" \"u\""}));
  EXPECT_EQ(m_pFactory->GetNumCommands(), 24);
  EXPECT_EQ(m_pFactory->FindCommand("other words"), -1);
  EXPECT_EQ(m_pFactory->FindCommand("dump database"), nIndex);
}

TEST_F(CommandFactoryTest, AListenerHearsACommandOnlyOnceAModuleLoadsItsType) {
  TCommandListener listener;
  LogCapture capture;
  m_pFactory->AddCallback(&listener);
  EXPECT_TRUE(listener.vecHeard.empty());
  EXPECT_EQ(capture.Count("Invalid namespace for command: dump database"), 1u);
  std::size_t nInvalid = 0;
  for (const std::string& strText : capture.Texts()) nInvalid += strText.rfind("Invalid namespace for command: ", 0) == 0;
  EXPECT_EQ(nInvalid, 24u);

  const CModuleID& rCore = m_pPool->GetObjectManager()->GetCoreModuleID();
  KeltorPtr<CKVString> lvType = m_pPool->GetString("CmdDumpObjects");
  const int32_t nIndex = m_pFactory->FindCommand("dump objects");
  m_pFactory->NotifyTypeAdded(lvType.get(), rCore);
  m_pFactory->NotifyTypeAdded(lvType.get(), rCore);
  EXPECT_EQ(listener.vecHeard, std::vector<std::string>{"added " + std::to_string(nIndex) + " dump objects"});
  m_pFactory->NotifyTypeRemoved(lvType.get(), CModuleID());
  EXPECT_TRUE(m_pFactory->IsCommandUsable(nIndex)) << "another module's removal changes nothing";
  m_pFactory->NotifyTypeRemoved(lvType.get(), rCore);
  EXPECT_FALSE(m_pFactory->IsCommandUsable(nIndex));
  EXPECT_EQ(listener.vecHeard.back(), "removed " + std::to_string(nIndex) + " dump objects");
  m_pFactory->RemoveCallback(&listener);
}

// A command whose arguments are never usable, counting its executions.
class TRefusingCommand : public CCommand {
 public:
  static KeltorPtr<CCommand> Create(CKeltorPool* pPool) {
    return KeltorPtr<CCommand>(pPool->CreateValue<TRefusingCommand>().get());
  }
  bool ParseCommandLine(int32_t /*argc*/, const CZTString* /*lpStrArgs*/) override { return false; }
  bool Execute() override {
    ++ms_nExecuted;
    return true;
  }
  static inline int ms_nExecuted = 0;
};

TEST_F(CommandFactoryTest, AnUnusableLineLogsTheUsageAndIsNotExecuted) {
  m_pFactory->AddCommandCreateFunction(CZTString("TRefuse"), CZTString("refuse"), CZTString("refuse <nothing>"),
                                       &TRefusingCommand::Create, nullptr);
  const CZTString arrArgs[] = {CZTString("refuse"), CZTString("x")};
  {
    // Without a definition of the type the line stops before a command is made.
    LogCapture capture;
    m_pFactory->QueueExecuteCommand(2, arrArgs, -1);
    EXPECT_TRUE(m_pFactory->ProcessExecuteQueue());
    EXPECT_TRUE(capture.Contains("Couldn't find type ID"));
  }
  {
    // With the type defined by a module's document the command is made, refuses the line and is
    // never executed.
    TempDir root;
    const std::filesystem::path dir = root / "t" / "refuse";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "module.kmd", std::ios::binary)
        << "<keltorModule xmlns=\"urn:keltor\" type=\"t\" name=\"refuse\" keltorVersion=\"3.0\">"
           "<include>defs.xml</include></keltorModule>\n";
    std::ofstream(dir / "defs.xml", std::ios::binary)
        << "<keltor xmlns=\"urn:keltor\"><objectDef type=\"TRefuse\" superType=\"Command\"/></keltor>\n";
    m_pPool->GetModuleManager()->GetRepositoryList()->AddRepository(
        zt::IntrusivePtr<CModuleRepository>(new CModuleRepositoryImpl(CZTString(root.Path().string().c_str()))));
    CModuleRef objRef;
    ASSERT_TRUE(CModuleRef::FromString(m_pPool, "t:refuse", objRef));
    CModuleID objModule = m_pPool->GetModuleManager()->LoadModule(objRef, DONT_CARE, CZTString(), nullptr, false);
    ASSERT_TRUE(objModule.IsValid());
    LogCapture capture;
    TRefusingCommand::ms_nExecuted = 0;
    m_pFactory->QueueExecuteCommand(2, arrArgs, -1);
    m_pFactory->ProcessExecuteQueue();
    EXPECT_TRUE(capture.Contains("Usage: refuse <nothing>")) << ::testing::PrintToString(capture.Texts());
    EXPECT_EQ(TRefusingCommand::ms_nExecuted, 0);
  }
  LogCapture capture;
  const CZTString arrUnknown[] = {CZTString("NO SUCH")};
  m_pFactory->QueueExecuteCommand(1, arrUnknown, -1);
  m_pFactory->ProcessExecuteQueue();
  EXPECT_TRUE(capture.Contains("Unknown command \"NO SUCH\""));
}

}  // namespace
}  // namespace zt::test
