// The process list of module-items objects, looked up by library file name.
#include "virizorave/modules/CModuleItemsList.h"

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "virizorave/modules/CModuleItemsBuiltIn.h"

using zt::test::LogCapture;

namespace {

class NamedItems : public CModuleItems {
 public:
  explicit NamedItems(const char* szName) : m_strName(szName) {}
  CZTString GetLibraryName() const override { return m_strName; }

 private:
  CZTString m_strName;
};

}  // namespace

TEST(CModuleItemsList, BuiltInModulesAreFoundByTheirLibraryNames) {
  LogCapture capture;
  CModuleItemsList list;
  list.AddBuiltInModules();
  EXPECT_EQ(list.GetCount(), 9u);
  EXPECT_TRUE(capture.Texts().empty());
  const struct {
    const char* szName;
    CModuleItems* pItems;
  } rows[] = {
      {"keltor-ztscript-2_15.dll", &CMRZTScript::GetInstance()},
      {"keltor-ztjavascript-2_15.dll", &CMRZTJavaScript::GetInstance()},
      {"keltor-media-2_15.dll", &CMRMedia::GetInstance()},
      {"keltor-ztevent-2_15.dll", &CMRZTEvent::GetInstance()},
      {"keltor-world_3d-2_15.dll", &CMRWorld_3D::GetInstance()},
      {"keltor-ztui-2_15.dll", &CMRUI::GetInstance()},
      {"keltor-ztgame-2_15.dll", &CMRZTGame::GetInstance()},
      {"keltor-ztuichart-2_15.dll", &CMRZTUIChart::GetInstance()},
      {"keltor-mediacollada-2_15.dll", &CMRMediaCollada::GetInstance()},
  };
  for (const auto& row : rows) EXPECT_EQ(list.GetModuleItems(row.szName), row.pItems) << row.szName;
  EXPECT_EQ(list.GetModuleItems("keltor-Media-2_15.dll"), nullptr);
  EXPECT_EQ(list.GetModuleItems("keltor-media-2_15"), nullptr);
  EXPECT_EQ(CMICore::GetInstance().GetLibraryName(), "");
  EXPECT_EQ(FormatModuleLibraryName("ag2", "mapui", 1, 0), "ag2-mapui-1_0.dll");
}

TEST(CModuleItemsList, DuplicatesAndNullAreRefusedAndTheFirstEntryStays) {
  CModuleItemsList list;
  list.AddBuiltInModules();
  LogCapture capture;
  NamedItems impostor("keltor-media-2_15.dll");
  EXPECT_FALSE(list.AddModuleItems(&impostor));
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"List already had a module items object with DLL name 'keltor-media-2_15.dll'"});
  EXPECT_EQ(list.GetModuleItems("keltor-media-2_15.dll"), &CMRMedia::GetInstance());

  EXPECT_FALSE(list.AddModuleItems(nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL pModuleItems"));
  EXPECT_EQ(list.GetCount(), 9u);

  NamedItems unnamed1(""), unnamed2("");
  EXPECT_TRUE(list.AddModuleItems(&unnamed1));
  EXPECT_FALSE(list.AddModuleItems(&unnamed2));
  EXPECT_EQ(list.GetModuleItems(""), &unnamed1);
}

TEST(CModuleItemsList, DestroyingAListWithdrawsItOnlyWhenItIsTheProcessList) {
  auto* pProcessList = new CModuleItemsList;
  CModuleItemsList::SetProcessList(pProcessList);
  delete new CModuleItemsList;
  EXPECT_EQ(CModuleItemsList::GetProcessList(), pProcessList);
  delete pProcessList;
  EXPECT_EQ(CModuleItemsList::GetProcessList(), nullptr);
}
