// File values: paths read relative to their document, equality by full path, and the bool form
// that asks the file system.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "virizorave/tests/ValueTestSupport.h"
#include "testsupport/TempDir.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVFile.h"
#include "virizorave/modules/CParseContext.h"

namespace zt::test {
namespace {

class CKVFileTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }
  KeltorPtr<CKVString> Str(const std::string& str) { return m_pPool->GetString(str.c_str()); }
  KeltorPtr<CKVFile> Parse(const char* szDocument, const char* szText) {
    CParseContext context(m_pPool);
    if (szDocument) context.m_lvResourceName = Str(szDocument);
    KeltorValuePtr lv = CKVFile::FromValueStringImpl(context, Str(szText).get());
    return KeltorPtr<CKVFile>(KeltorCast<CKVFile>(lv.get()));
  }
  bool AsBool(const KeltorPtr<CKVFile>& lvFile) {
    KeltorValuePtr lv = lvFile->ConvertTo(m_pPool->GetRegisteredType<CKVBool>(), nullptr);
    const CKVBool* lvBool = KeltorCast<CKVBool>(lv.get());
    EXPECT_NE(lvBool, nullptr);
    return lvBool && lvBool->GetValue();
  }

};

TEST_F(CKVFileTest, RelativeTextIsResolvedAgainstTheDocumentAndPrintedBackUnchanged) {
  KeltorPtr<CKVFile> lvFile = Parse("/game/modules/units.xml", "textures/a.png");
  ASSERT_NE(lvFile, nullptr);
  EXPECT_STREQ(lvFile->GetDirectory()->GetChars(), "/game/modules");
  EXPECT_EQ(lvFile->GetFullPath(), Str("/game/modules/textures/a.png").get()) << "interned";
  CParseContext context(m_pPool);
  EXPECT_STREQ(lvFile->ToValueStringImpl(context)->GetChars(), "textures/a.png");
  EXPECT_EQ(CKeltorValue::SafeToDebugString(lvFile.get()),
            "[File dir='/game/modules' rel='textures/a.png' full='/game/modules/textures/a.png']");
}

TEST_F(CKVFileTest, WithoutADocumentTheTextIsTheWholePathAndAWarningIsLogged) {
  LogCapture capture;
  KeltorPtr<CKVFile> lvFile = Parse(nullptr, "a.png");
  ASSERT_NE(lvFile, nullptr);
  EXPECT_STREQ(lvFile->GetFullPath()->GetChars(), "a.png");
  EXPECT_TRUE(capture.Contains("No resource name in context when parsing file string 'a.png'"));
}

TEST_F(CKVFileTest, FilesCompareByFullPathAlsoWithStrings) {
  KeltorPtr<CKVFile> lvA = CKVFile::Create(m_pPool, Str("/d").get(), Str("sub/x.png").get());
  KeltorPtr<CKVFile> lvB = CKVFile::Create(m_pPool, Str("/d/sub").get(), Str("x.png").get());
  KeltorPtr<CKVFile> lvC = CKVFile::Create(m_pPool, Str("/d").get(), Str("y.png").get());
  EXPECT_TRUE(lvA->Equals(lvB.get())) << "different pairs, one full path";
  EXPECT_FALSE(lvA->Equals(lvC.get()));
  EXPECT_TRUE(lvA->Equals(Str("/d/sub/x.png").get()));
  EXPECT_TRUE(lvA->IsLessThan(lvC.get())) << "/d/sub/x.png sorts before /d/y.png";
}

TEST_F(CKVFileTest, BoolIsTrueOnlyForAnExistingNonEmptyFile) {
  TempDir dir;
  std::ofstream(dir / "full.txt") << "x";
  std::ofstream(dir / "empty.txt");
  KeltorPtr<CKVString> lvDir = Str(dir.Path().string());
  EXPECT_TRUE(AsBool(CKVFile::Create(m_pPool, lvDir.get(), Str("full.txt").get())));
  EXPECT_FALSE(AsBool(CKVFile::Create(m_pPool, lvDir.get(), Str("empty.txt").get())));
  EXPECT_FALSE(AsBool(CKVFile::Create(m_pPool, lvDir.get(), Str("missing.txt").get())));
  EXPECT_FALSE(AsBool(CKVFile::Create(m_pPool, lvDir.get(), Str("").get()))) << "a folder is no file";
  KeltorValuePtr lvString =
      CKVFile::Create(m_pPool, lvDir.get(), Str("full.txt").get())->ConvertTo(m_pPool->GetRegisteredType<CKVString>(), nullptr);
  EXPECT_EQ(lvString.get(), Str((dir / "full.txt").string()).get());
}

}  // namespace
}  // namespace zt::test
