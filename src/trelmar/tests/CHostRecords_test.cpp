// Playable strings, server addresses and the data records handed to the host: their layouts, how
// they are filled, and that the host can free every one of them with its own services.
#include <gtest/gtest.h>
#include <limits.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "appengine/CSharedAppData.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"
#include "trelmar/CExtension.h"
#include "trelmar/CHostDataRecords.h"
#include "trelmar/tests/ServiceHost.h"

namespace zt::test {
namespace {

using Texts = std::vector<std::string>;

// ---- Layouts --------------------------------------------------------------------------------

#define FIELD_END(Type, field) (offsetof(Type, field) + sizeof(((Type*)nullptr)->field))

TEST(HostRecordLayout, FieldsKeepTheirOrderAtPointerWidth) {
  constexpr std::size_t P = sizeof(void*);
  EXPECT_EQ(offsetof(TE2AttrValue, m_szDisplay), P);
  EXPECT_GE(sizeof(TE2AttrValue), FIELD_END(TE2AttrValue, m_szDisplay));

  EXPECT_EQ(offsetof(TE2AttrDef, m_szDisplayName), 2 * P);
  // The eight flags are consecutive bytes after the three strings.
  EXPECT_EQ(offsetof(TE2AttrDef, m_bHasMinValue), 3 * P);
  EXPECT_EQ(offsetof(TE2AttrDef, m_bIsMutex), offsetof(TE2AttrDef, m_bHasMinValue) + 7);
  EXPECT_GE(offsetof(TE2AttrDef, m_szMinValue), FIELD_END(TE2AttrDef, m_bIsMutex));
  EXPECT_EQ(offsetof(TE2AttrDef, m_nMaxLength), FIELD_END(TE2AttrDef, m_nMinLength));
  EXPECT_EQ(offsetof(TE2AttrDef, m_nValidValueCount), FIELD_END(TE2AttrDef, m_nMaxLength));
  EXPECT_GE(sizeof(TE2AttrDef), FIELD_END(TE2AttrDef, m_arrValidValues));

  EXPECT_GT(offsetof(TE2UserData, m_nAttrValueCount), offsetof(TE2UserData, m_bConnected));
  EXPECT_GE(sizeof(TE2UserData), FIELD_END(TE2UserData, m_arrAttrValues));

  EXPECT_GT(offsetof(TE2ServerData, m_arrServerAttrValues), offsetof(TE2ServerData, m_arrServerAttributes));
  EXPECT_GT(offsetof(TE2ServerData, m_arrUserAttributes), offsetof(TE2ServerData, m_nUserAttributeCount));
  EXPECT_GE(sizeof(TE2ServerData), FIELD_END(TE2ServerData, m_arrUserAttributes));

  EXPECT_EQ(offsetof(TE2DisplayMode, m_bFullScreen), 8u);
  EXPECT_EQ(offsetof(TE2DisplayMode, m_nRefreshRate), 12u);
  EXPECT_EQ(sizeof(TE2DisplayMode), 16u);
  EXPECT_EQ(offsetof(TE2ClientData, m_nAttributeCount), 16u);
  EXPECT_GE(sizeof(TE2ClientData), FIELD_END(TE2ClientData, m_arrAttrValues));

  EXPECT_EQ(offsetof(TE2SaveLayer, m_bKeep), P);
  EXPECT_GE(sizeof(TE2SaveResults), FIELD_END(TE2SaveResults, m_arrLayers));
  EXPECT_EQ(sizeof(TR2AutoResumeTime), 24u);
  EXPECT_EQ(offsetof(TR2ProxyCredentials, m_szPassword), P);
  EXPECT_EQ(offsetof(TE2Playable, m_aszLayerDirs), P);
  EXPECT_GE(sizeof(TE2Playable), FIELD_END(TE2Playable, m_szLocale));
}

// ---- Playables ------------------------------------------------------------------------------

struct ParsedPlayable {
  CZTString strServer = "S?", strClient = "C?", strUI = "U?", strLocale = "L?";
  int32_t eRenderer = -1;
  std::shared_ptr<CSharedAppData> spAppData;
};

ParsedPlayable Parse(const char* szParams, std::vector<const char*> vecLayers = {"/nowhere"},
                     const char* szLibrary = "/opt/game/bin/libengine.so") {
  ParsedPlayable parsed;
  TE2Playable objPlayable{static_cast<uint32_t>(vecLayers.size()), vecLayers.data(), szParams, "en-US"};
  parsed.spAppData = CExtension::ParsePlayableForLibrary(szLibrary, objPlayable, parsed.strServer, parsed.strClient,
                                                         parsed.strUI, parsed.strLocale, parsed.eRenderer);
  return parsed;
}

TEST(PlayableParams, ModuleNamesAndRendererByGrammar) {
  // "?" marks an output the string does not name, which keeps the caller's value.
  const struct {
    const char* szParams;
    const char *szServer, *szClient, *szUI;
    int32_t eRenderer;
  } arrCases[] = {
      {"game|ui", "game", "C?", "ui", 0},
      {"cl(client)|ui(opengl)", "S?", "cl", "ui", 1},
      {"s|c|u(directx)", "s", "c", "u", 2},
      {"s|c|u(opengl)(directx)", "s", "c", "u(opengl)", 2},
      {"x|ui(OpenGL)", "x", "C?", "ui(OpenGL)", 0},
      {"cl(Client)|ui", "cl(Client)", "C?", "ui", 0},
      {"a||", "a", "", "", 0},
      {"(client)|", "S?", "", "", 0},
  };
  for (const auto& c : arrCases) {
    SCOPED_TRACE(c.szParams);
    ParsedPlayable parsed = Parse(c.szParams);
    ASSERT_NE(parsed.spAppData, nullptr);
    EXPECT_EQ(parsed.strServer, c.szServer);
    EXPECT_EQ(parsed.strClient, c.szClient);
    EXPECT_EQ(parsed.strUI, c.szUI);
    EXPECT_EQ(parsed.eRenderer, c.eRenderer);
    EXPECT_EQ(parsed.strLocale, "en-US");
  }
}

TEST(PlayableParams, RefusedPlayables) {
  for (const char* szParams : {"a|b|c|d", "one", "", "||||"}) {
    LogCapture capture;
    EXPECT_EQ(Parse(szParams).spAppData, nullptr) << szParams;
    EXPECT_EQ(capture.Texts(), (Texts{"Invalid playable params: '" + std::string(szParams) + "'"}));
  }
  LogCapture capture;
  // The system's path limit holds, not the 260 characters of another system.
  EXPECT_NE(Parse("a|b", {"/x"}, ("/" + std::string(300, 'd')).c_str()).spAppData, nullptr);
  EXPECT_EQ(Parse("a|b", {"/x"}, ("/" + std::string(PATH_MAX - 1, 'd')).c_str()).spAppData, nullptr);
  EXPECT_NE(Parse("a|b", {"/x"}, ("/" + std::string(PATH_MAX - 2, 'd')).c_str()).spAppData, nullptr);
  EXPECT_EQ(Parse("a|b", {"/x", nullptr}).spAppData, nullptr);
  EXPECT_EQ(Parse("a|b", {}).spAppData, nullptr);
  TE2Playable objNoParams{1, nullptr, nullptr, "en"};
  ParsedPlayable parsed;
  EXPECT_EQ(CExtension::ParsePlayableForLibrary("/lib.so", objNoParams, parsed.strServer, parsed.strClient,
                                                parsed.strUI, parsed.strLocale, parsed.eRenderer),
            nullptr);
  EXPECT_EQ(capture.Texts(), (Texts{"Parsed playable into server=a client=C? ui=b locale=en-US", "nNumChars < PATH_MAX is false",
                                    "Parsed playable into server=a client=C? ui=b locale=en-US", "szLayerDir is NULL",
                                    "rPlayable.m_layerCount > 0 is false", "Handed in NULL rPlayable.m_aszLayerDirs"}));
}

TEST(PlayableParams, FoldersComeFromTheLayersInOrder) {
  TempDir dir;
  for (const char* szLayer : {"base", "mod", "empty"}) std::filesystem::create_directories(dir / szLayer);
  std::filesystem::create_directories(dir / "base/modules");
  std::filesystem::create_directories(dir / "mod/modules");
  std::ofstream(dir / "mod/save.xml") << "<save/>";
  std::ofstream(dir / "empty/save.xml") << "<save/>";
  const std::string strBase = (dir / "base").string(), strMod = (dir / "mod").string(),
                    strEmpty = (dir / "empty").string();

  LogCapture capture;
  ParsedPlayable parsed = Parse("s|u", {strBase.c_str(), strEmpty.c_str(), strMod.c_str()});
  ASSERT_NE(parsed.spAppData, nullptr);
  // Only the save file that is taken is reported; the later layer's is not looked at.
  EXPECT_EQ(capture.Texts(), (Texts{"Found save path: " + (dir / "empty/save.xml").string(),
                                    "Parsed playable into server=s client=C? ui=u locale=en-US"}));
  EXPECT_EQ(capture.Records()[0].nLevel, 7);
  const CSharedAppData& rAppData = *parsed.spAppData;
  EXPECT_EQ(rAppData.GetModuleLoadPaths(),
            (std::vector<CZTString>{(dir / "base/modules").string().c_str(), (dir / "mod/modules").string().c_str()}));
  EXPECT_EQ(rAppData.GetSavePath(), (dir / "empty/save.xml").string().c_str());
  EXPECT_EQ(rAppData.GetAppPath(), "/opt/game/bin/libengine.so");
  EXPECT_EQ(rAppData.GetSystemPath(), "/opt/game/system");
  EXPECT_EQ(rAppData.GetBinDirName(), "bin");
  EXPECT_TRUE(Parse("s|u", {strBase.c_str()}).spAppData->GetSavePath().empty());
}

TEST(PlayableParams, ThisLibraryFindsItsOwnFile) {
  const char* arrLayers[] = {"/nowhere"};
  TE2Playable objPlayable{1, arrLayers, "s|c|u", "en"};
  ParsedPlayable parsed;
  auto spAppData = CExtension::ParsePlayable(objPlayable, parsed.strServer, parsed.strClient, parsed.strUI,
                                             parsed.strLocale, parsed.eRenderer);
  ASSERT_NE(spAppData, nullptr);
  EXPECT_TRUE(std::filesystem::exists(spAppData->GetAppPath().c_str()));
}

TEST(PlayableParams, ReverseForms) {
  CZTString strParams;
  ASSERT_TRUE(CExtension::CreatePlayableParams("srv", "", "ui", strParams));
  EXPECT_EQ(strParams, "srv|ui");
  ASSERT_TRUE(CExtension::CreatePlayableParams("srv", "cl", "ui", strParams));
  EXPECT_EQ(strParams, "srv|cl|ui");
  EXPECT_EQ(CExtension::MakeLocalServerAddress("7"), "LOCAL:7");
}

// ---- Server addresses -----------------------------------------------------------------------

TEST(ServerAddress, AcceptedAndRefusedAddresses) {
  // A refused address keeps what was written before the refusal: the server name, and the port a
  // failed conversion leaves (0). A port out of range is never written.
  const struct {
    const char* szAddress;
    bool bOk;
    const char* szServer;
    int32_t nPort;
    const char* szLocalID;
  } arrCases[] = {
      {"host:7777", true, "host", 7777, ""},
      {"LOCAL:a:b", true, "LOCAL", -1, "a:b"},
      {"local:5", true, "local", 5, ""},
      {"host:0", true, "host", 0, ""},
      {"host:65535", true, "host", 65535, ""},
      {"", true, "keep", 42, "keep"},
      {"host:1:2", false, "host", 42, "keep"},
      {"LOCAL:", false, "LOCAL", -1, ""},
      {"host", false, "keep", 42, "keep"},
      {"host:", false, "host", 0, "keep"},
      {"host:http", false, "host", 0, "keep"},
      {"host:65536", false, "host", 42, "keep"},
      {"host:-1", false, "host", 42, "keep"},
      {"host:99999999999", false, "host", 0, "keep"},
  };
  for (const auto& c : arrCases) {
    SCOPED_TRACE(c.szAddress);
    CZTString strServer = "keep", strLocalID = "keep";
    int32_t nPort = 42;
    LogCapture capture;
    EXPECT_EQ(CExtension::ParseServerAddress(c.szAddress, strServer, nPort, strLocalID), c.bOk);
    EXPECT_EQ(strServer, c.szServer);
    EXPECT_EQ(nPort, c.nPort);
    EXPECT_EQ(strLocalID, c.szLocalID);
    EXPECT_EQ(capture.Texts().empty(), c.bOk);
  }
  for (const char* szAddress : {"host:1:2", "LOCAL:", "host:65536", "host:-1"}) {
    CZTString strServer, strLocalID;
    int32_t nPort = 0;
    LogCapture capture;
    EXPECT_FALSE(CExtension::ParseServerAddress(szAddress, strServer, nPort, strLocalID));
    EXPECT_EQ(capture.Texts().back(), "Invalid server address '" + std::string(szAddress) + "'");
  }
  LogCapture capture;
  CZTString strServer, strLocalID;
  int32_t nPort = 0;
  EXPECT_FALSE(CExtension::ParseServerAddress("host", strServer, nPort, strLocalID));
  EXPECT_FALSE(CExtension::ParseServerAddress("host:x", strServer, nPort, strLocalID));
  EXPECT_FALSE(CExtension::ParseServerAddress(nullptr, strServer, nPort, strLocalID));
  EXPECT_EQ(capture.Texts(), (Texts{"listServerParts.size() >= 2 is false", "Invalid server address 'host'",
                                    "Couldn't cast 'x' to an int",
                                    "Call CInt::FromString(listServerParts[0], rnServerPort) failed",
                                    "Handed in NULL szServerAddress"}));
}

// ---- Data records ---------------------------------------------------------------------------

CHostAttrDef MakeDef(const char* szName, bool bWithValidValues) {
  CHostAttrDef def;
  def.strType = "enum";
  def.strName = szName;
  def.strDisplayName = std::string("The ").append(szName).c_str();
  def.bHasMaxLength = true;
  def.nMaxLength = 12;
  def.nMinLength = 3;             // not flagged, so never reaches the host
  def.strMinValue = "not shown";  // likewise
  def.bIsUserSettable = true;
  if (bWithValidValues) {
    def.bHasValidValues = true;
    def.listValidValues = {{"easy", "Easy"}, {"hard", "Hard"}};
  }
  return def;
}

CServerDataSnapshot MakeServerSnapshot() {
  CServerDataSnapshot snap;
  snap.strServerAddress = "10.0.0.5:7777";
  snap.nMaxUsers = 8;
  snap.vecGameAttributes = {MakeDef("difficulty", true), MakeDef("map", false)};
  snap.vecGameAttrValues = {{"hard", "Hard"}, {"isle", "Isle"}};
  snap.vecUserAttributes = {MakeDef("colour", false), MakeDef("team", false), MakeDef("nation", false)};
  snap.vecUsers = {{"id-1", "Ann", true, {{"red", "Red"}, {"1", "One"}, {"gaul", "Gaul"}}},
                   {"id-2", "Ben", false, {{"blue", "Blue"}}}};
  return snap;
}

class HostRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_started.Started()); }
  ServiceHost m_host;
  StartedOn m_started{m_host};
};

TEST_F(HostRecordsTest, ServerDataCarriesUsersAttributesAndTheirValues) {
  TE2ServerData data{};
  ASSERT_TRUE(CHostDataRecords::FillServerData(data, MakeServerSnapshot(), ""));
  EXPECT_STREQ(data.m_szServerAddress, "10.0.0.5:7777");
  EXPECT_EQ(data.m_nMaxUsers, 8);
  ASSERT_EQ(data.m_nUserCount, 2u);
  EXPECT_STREQ(data.m_arrUsers[0].m_szUserName, "Ann");
  EXPECT_STREQ(data.m_arrUsers[0].m_szUserID, "id-1");
  EXPECT_TRUE(data.m_arrUsers[0].m_bConnected);
  EXPECT_FALSE(data.m_arrUsers[1].m_bConnected);
  for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(data.m_arrUsers[i].m_nAttrValueCount, 3u);
  EXPECT_STREQ(data.m_arrUsers[0].m_arrAttrValues[2].m_szDisplay, "Gaul");
  // A value the snapshot lacks reads as empty, never as a missing string.
  EXPECT_STREQ(data.m_arrUsers[1].m_arrAttrValues[2].m_szValue, "");

  ASSERT_EQ(data.m_nServerAttributeCount, 2u);
  const TE2AttrDef& rDifficulty = data.m_arrServerAttributes[0];
  EXPECT_STREQ(rDifficulty.m_szType, "enum");
  EXPECT_STREQ(rDifficulty.m_szName, "difficulty");
  EXPECT_STREQ(rDifficulty.m_szDisplayName, "The difficulty");
  EXPECT_TRUE(rDifficulty.m_bHasValidValues);
  ASSERT_EQ(rDifficulty.m_nValidValueCount, 2u);
  EXPECT_STREQ(rDifficulty.m_arrValidValues[0].m_szValue, "easy");
  EXPECT_STREQ(rDifficulty.m_arrValidValues[1].m_szDisplay, "Hard");
  EXPECT_FALSE(rDifficulty.m_bHasMinValue);
  EXPECT_EQ(rDifficulty.m_szMinValue, nullptr);
  EXPECT_EQ(rDifficulty.m_nMinLength, 0);
  EXPECT_EQ(rDifficulty.m_nMaxLength, 12);
  EXPECT_TRUE(rDifficulty.m_bIsUserSettable);
  const TE2AttrDef& rMap = data.m_arrServerAttributes[1];
  EXPECT_EQ(rMap.m_nValidValueCount, 0u);
  EXPECT_EQ(rMap.m_arrValidValues, nullptr);
  EXPECT_STREQ(data.m_arrServerAttrValues[1].m_szValue, "isle");
  ASSERT_EQ(data.m_nUserAttributeCount, 3u);
  EXPECT_STREQ(data.m_arrUserAttributes[1].m_szName, "team");

  m_host.FreeServerData(data);
  EXPECT_EQ(m_host.LiveBlocks(), 0u);
}

TEST_F(HostRecordsTest, AnEmptyLocalServerReportsItsLocalAddressAndNoArrays) {
  CServerDataSnapshot snap;
  snap.strServerAddress = "ignored:1";
  snap.nMaxUsers = 4;
  TE2ServerData data{};
  ASSERT_TRUE(CHostDataRecords::FillServerData(data, snap, "7"));
  EXPECT_STREQ(data.m_szServerAddress, "LOCAL:7");
  EXPECT_EQ(data.m_nMaxUsers, 4);
  EXPECT_EQ(data.m_nUserCount + data.m_nServerAttributeCount + data.m_nUserAttributeCount, 0u);
  EXPECT_EQ(data.m_arrUsers, nullptr);
  EXPECT_EQ(data.m_arrServerAttributes, nullptr);
  EXPECT_EQ(data.m_arrServerAttrValues, nullptr);
  EXPECT_EQ(data.m_arrUserAttributes, nullptr);
  m_host.FreeServerData(data);
}

// Each array allocation in turn is refused: the call fails, no count is left above 0 without its
// array, and the host's free services reclaim everything that was handed over.
TEST_F(HostRecordsTest, ARefusedArrayNeverLeavesACountWithoutItsArray) {
  // Users 1 + user values 2 + valid values 1 + game defs and values 2 + user defs 1.
  constexpr int kArrays = 7;
  for (int nRefused = 0; nRefused < kArrays; ++nRefused) {
    SCOPED_TRACE(nRefused);
    m_host.nArraysBeforeRefusal = nRefused;
    TE2ServerData data{};
    LogCapture capture;
    EXPECT_FALSE(CHostDataRecords::FillServerData(data, MakeServerSnapshot(), ""));
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0].rfind("Creation of ", 0), 0u);
    m_host.FreeServerData(data);
    EXPECT_EQ(m_host.nNullArraysWithCount, 0);
    EXPECT_EQ(m_host.LiveBlocks(), 0u);
  }
  m_host.nArraysBeforeRefusal = kArrays;
  TE2ServerData data{};
  EXPECT_TRUE(CHostDataRecords::FillServerData(data, MakeServerSnapshot(), ""));
  m_host.FreeServerData(data);
}

TEST_F(HostRecordsTest, ARefusedStringLeavesItsFieldEmptyButTheRecordStands) {
  m_host.bRefuseStrings = true;
  TE2ServerData data{};
  LogCapture capture;
  EXPECT_TRUE(CHostDataRecords::FillServerData(data, MakeServerSnapshot(), ""));
  EXPECT_EQ(data.m_szServerAddress, nullptr);
  EXPECT_EQ(data.m_nUserCount, 2u);
  EXPECT_TRUE(capture.Contains("Creation of szValue failed"));
  m_host.FreeServerData(data);
}

TEST_F(HostRecordsTest, ClientDataWithAndWithoutAnInstance) {
  const TE2DisplayMode objMode{1280, 720, true, 60};
  TE2ClientData data{};
  data.m_nAttributeCount = 99;  // the host's leftovers are overwritten
  ASSERT_TRUE(CHostDataRecords::FillClientData(data, TE2DisplayMode{}, nullptr));
  EXPECT_EQ(data.m_objDisplayMode.m_width, 0);
  EXPECT_FALSE(data.m_objDisplayMode.m_bFullScreen);
  EXPECT_EQ(data.m_nAttributeCount, 0u);
  EXPECT_EQ(data.m_arrAttributes, nullptr);

  CClientDataSnapshot snap;
  snap.vecAttributes = {MakeDef("quality", true)};
  snap.vecAttrValues = {{"easy", "Easy"}};
  TE2ClientData full{};
  ASSERT_TRUE(CHostDataRecords::FillClientData(full, objMode, &snap));
  EXPECT_EQ(full.m_objDisplayMode.m_height, 720);
  EXPECT_TRUE(full.m_objDisplayMode.m_bFullScreen);
  EXPECT_EQ(full.m_objDisplayMode.m_nRefreshRate, 60);
  ASSERT_EQ(full.m_nAttributeCount, 1u);
  EXPECT_STREQ(full.m_arrAttributes[0].m_szName, "quality");
  EXPECT_STREQ(full.m_arrAttrValues[0].m_szDisplay, "Easy");
  m_host.FreeClientData(full);

  m_host.nArraysBeforeRefusal = 1;  // definitions yes, values no
  TE2ClientData refused{};
  LogCapture capture;
  EXPECT_FALSE(CHostDataRecords::FillClientData(refused, objMode, &snap));
  EXPECT_EQ(capture.Texts(), (Texts{"Creation of rClientData.m_arrAttrValues failed"}));
  EXPECT_EQ(refused.m_nAttributeCount, 0u);
  EXPECT_EQ(refused.m_arrAttributes, nullptr);
  m_host.FreeClientData(refused);
  EXPECT_EQ(m_host.LiveBlocks(), 0u);
}

TEST_F(HostRecordsTest, SaveResultsKeepLayersWithModulesOrTheLibrarysFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "a/modules");
  std::filesystem::create_directories(dir / "b");
  std::ofstream(dir / "b/save.xml") << "<save/>";
  std::filesystem::create_directories(dir / "c/bin");
  std::ofstream(dir / "d") << "modules";  // a file, not a folder
  const std::string arrDirs[] = {(dir / "a").string(), (dir / "b").string(), (dir / "c").string(),
                                 (dir / "d").string()};
  TE2SaveLayer arrLayers[4];
  for (int i = 0; i < 4; ++i) arrLayers[i] = {arrDirs[i].c_str(), true};
  TE2SaveResults results{nullptr, 4, arrLayers};
  ASSERT_TRUE(CHostDataRecords::FillSaveResults(&results, "srv|ui", "bin"));
  EXPECT_STREQ(results.m_szPlayableParams, "srv|ui");
  EXPECT_EQ(std::vector<bool>({arrLayers[0].m_bKeep, arrLayers[1].m_bKeep, arrLayers[2].m_bKeep, arrLayers[3].m_bKeep}),
            std::vector<bool>({true, false, true, false}));
  m_host.Free(results.m_szPlayableParams);

  // Without a bin folder name a layer is not kept for merely being a folder.
  TE2SaveResults noBin{nullptr, 4, arrLayers};
  ASSERT_TRUE(CHostDataRecords::FillSaveResults(&noBin, "srv|ui", ""));
  EXPECT_FALSE(arrLayers[2].m_bKeep);
  m_host.Free(noBin.m_szPlayableParams);

  arrLayers[1].m_szLayerDir = nullptr;
  arrLayers[0].m_bKeep = false;
  TE2SaveResults broken{nullptr, 4, arrLayers};
  TE2SaveResults missing{nullptr, 1, nullptr};
  LogCapture capture;
  EXPECT_FALSE(CHostDataRecords::FillSaveResults(&broken, "srv|ui", "bin"));
  EXPECT_TRUE(arrLayers[0].m_bKeep);  // updated before the broken entry
  EXPECT_EQ(broken.m_szPlayableParams, nullptr);
  EXPECT_FALSE(CHostDataRecords::FillSaveResults(&missing, "srv|ui", "bin"));
  EXPECT_EQ(capture.Texts(), (Texts{"rLayer.m_szLayerDir is NULL", "pResults->m_arrLayers is NULL"}));
}

}  // namespace
}  // namespace zt::test
