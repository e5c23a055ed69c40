#include "ztcommon/CMemMapFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"

using zt::test::LogCapture;

namespace {

class MemMapFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* szName) const { return (m_dir / szName).string(); }
  std::string WriteFile(const char* szName, const std::string& strBytes) const {
    const std::string strPath = Path(szName);
    std::ofstream(strPath, std::ios::binary) << strBytes;
    return strPath;
  }
  static uint64_t SizeOnDisk(const std::string& strPath) { return std::filesystem::file_size(strPath); }
  static std::string Digits(std::size_t n) {
    std::string str(n, '0');
    for (std::size_t i = 0; i < n; ++i) str[i] = static_cast<char>('0' + i % 10);
    return str;
  }

  zt::test::TempDir m_dir;
};

}  // namespace

TEST_F(MemMapFileTest, MissingFileForReadingFailsWithBothMessagesAndStaysClosed) {
  LogCapture capture;
  const std::string strPath = Path("missing.bin");
  CMemMapFile file;
  EXPECT_FALSE(file.Open(strPath, 0));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(capture.Contains("fs_exists(m_pFileData->pathFilename) is false"));
  ASSERT_TRUE(capture.Contains("File '" + strPath + "' doesn't exist for reading."));
  for (const auto& record : capture.Records()) EXPECT_EQ(record.strFunction, "CMemMapFile::Open");
  EXPECT_FALSE(std::filesystem::exists(strPath));

  // The constructor reports the failed open under its own name.
  capture.Clear();
  CMemMapFile viaConstructor(strPath, CMemMapFile::FLAG_WRITE | CMemMapFile::FLAG_TRUNCATE);
  EXPECT_FALSE(viaConstructor.IsOpen());
  EXPECT_TRUE(capture.Contains("Call Open(rStrFilename, uiFlags) failed"));
}

TEST_F(MemMapFileTest, OpenFlagsDecideCreationAndTruncation) {
  const struct {
    uint32_t uiFlags;
    bool bExisting;
    bool bOpens;
    uint64_t uiSize;
    bool bWritable;
  } cases[] = {
      {CMemMapFile::FLAG_WRITE_NEW_FILE, false, true, 0, true},
      {CMemMapFile::FLAG_WRITE_NEW_FILE, true, true, 0, true},
      {CMemMapFile::FLAG_WRITE, true, true, 10, true},
      {CMemMapFile::FLAG_WRITE | CMemMapFile::FLAG_TRUNCATE, true, true, 0, true},
      {CMemMapFile::FLAG_TRUNCATE | CMemMapFile::FLAG_CREATE, true, true, 10, false},  // no effect without write
      {CMemMapFile::FLAG_TRUNCATE | CMemMapFile::FLAG_CREATE, false, false, 0, false},
      {0, true, true, 10, false},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    const std::string strPath = Path("flags.bin");
    std::filesystem::remove(strPath);
    if (c.bExisting) WriteFile("flags.bin", "0123456789");
    CMemMapFile file(strPath, c.uiFlags);
    SCOPED_TRACE(testing::Message() << "flags " << c.uiFlags << " existing " << c.bExisting);
    EXPECT_EQ(file.IsOpen(), c.bOpens);
    EXPECT_EQ(file.GetFileSize(), c.uiSize);
    EXPECT_EQ(file.IsWritable(), c.bWritable);
    if (c.bOpens) {
      EXPECT_EQ(SizeOnDisk(strPath), c.uiSize);
    }
  }
}

TEST_F(MemMapFileTest, MapPastTheEndFailsUnlessWritableAndGrowing) {
  const std::string strPath = WriteFile("25.bin", Digits(25));
  {
    LogCapture capture;
    CMemMapFile file(strPath, 0);
    EXPECT_EQ(file.CreateMap(10, 20, true), nullptr) << "a read-only file never grows";
    ASSERT_EQ(capture.Count("Offset 10 + map size 20 goes beyond end of file of size 25 in " + strPath), 1u);
    EXPECT_EQ(capture.Records().back().nLevel, 0);
    EXPECT_EQ(capture.Records().back().strFunction, "CMemMapFile::CreateMap");
    EXPECT_FALSE(file.IsMapped());
  }
  {
    LogCapture capture;
    CMemMapFile file(strPath, CMemMapFile::FLAG_WRITE);
    EXPECT_EQ(file.CreateMap(10, 20, false), nullptr);
    EXPECT_EQ(capture.Count("Offset 10 + map size 20 goes beyond end of file of size 25 in " + strPath), 1u);
    auto* p = static_cast<char*>(file.CreateMap(10, 20, true));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(file.GetFileSize(), 30u);
    EXPECT_EQ(SizeOnDisk(strPath), 30u);
    EXPECT_EQ(std::string(p, 15), Digits(25).substr(10));
    EXPECT_EQ(std::string(p + 15, 5), std::string(5, '\0'));
    std::memcpy(p + 15, "WXYZ!", 5);
  }
  std::ifstream in(strPath, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Digits(25) + "WXYZ!");
}

TEST_F(MemMapFileTest, WindowBoundsAreStrictAtTheEnd) {
  const std::string strPath = WriteFile("5000.bin", Digits(5000));
  LogCapture capture;
  CMemMapFile file(strPath, 0);
  auto* p = static_cast<char*>(file.CreateMap(100, 50));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, '0');  // unaligned offsets hide the alignment slack
  const struct {
    uint64_t uiOffset;
    uint32_t size;
    bool bInside;
  } ranges[] = {{100, 49, true}, {100, 50, false}, {99, 1, false}, {149, 0, true},
                {150, 0, false}, {120, 29, true}, {120, 30, false}, {UINT64_MAX, 1, false}};
  for (const auto& r : ranges)
    EXPECT_EQ(file.IsRangeInCurMap(r.uiOffset, r.size), r.bInside) << r.uiOffset << "+" << r.size;

  EXPECT_EQ(file.GetDataAtFileOffset(149), p + 49);
  EXPECT_EQ(file.GetDataAtFileOffset(150), nullptr);
  EXPECT_TRUE(capture.Contains("IsRangeInCurMap(uiFileOffset, 0) is false"));

  // A new window replaces the old one.
  auto* q = static_cast<char*>(file.CreateMap(4099, 10));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(*q, '9');
  EXPECT_FALSE(file.IsRangeInCurMap(100, 1));
  EXPECT_TRUE(file.DestroyMap());
  EXPECT_FALSE(file.IsRangeInCurMap(4099, 0));
}

TEST_F(MemMapFileTest, ResizeRequiresAnUnmappedFileAndSkipsEqualSizes) {
  const std::string strPath = WriteFile("r.bin", Digits(10));
  LogCapture capture;
  CMemMapFile file(strPath, CMemMapFile::FLAG_WRITE);
  ASSERT_NE(file.CreateMap(0, 5), nullptr);
  EXPECT_FALSE(file.ResizeFile(20));
  EXPECT_TRUE(capture.Contains("!IsMapped() is false"));
  EXPECT_TRUE(file.DestroyMap());

  EXPECT_TRUE(file.Extend(6));
  EXPECT_EQ(file.GetFileSize(), 16u);
  EXPECT_EQ(SizeOnDisk(strPath), 16u);
  EXPECT_TRUE(file.ResizeFile(3));
  EXPECT_EQ(SizeOnDisk(strPath), 3u);

  // The current size needs no visit to the file: with the file gone only a real change fails.
  std::filesystem::remove(strPath);
  EXPECT_TRUE(file.ResizeFile(3));
  EXPECT_FALSE(file.ResizeFile(4));
}

TEST_F(MemMapFileTest, ResizeFailuresAreLoggedAsFailures) {
  const std::string strPath = WriteFile("ro.bin", Digits(10));
  {
    LogCapture capture;
    CMemMapFile file(strPath, 0);
    EXPECT_FALSE(file.ResizeFile(20));
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].strText.rfind("Can't resize file " + strPath + " to 20, error=", 0), 0u);
    EXPECT_EQ(capture.Records()[0].nLevel, 0);
    EXPECT_EQ(file.GetFileSize(), 10u);
    EXPECT_FALSE(file.Extend(1));
    EXPECT_TRUE(capture.Contains("Call ResizeFile(m_uiFileSize + uiAmount) failed"));
  }
  {
    CMemMapFile file(strPath, CMemMapFile::FLAG_WRITE);
    ASSERT_TRUE(file.IsOpen());
    std::filesystem::remove(strPath);
    LogCapture capture;
    EXPECT_FALSE(file.ResizeFile(20));
    const auto texts = capture.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "File open failed.  dwDesiredAccess=c0000000 dwCreationDisposition=3");
    EXPECT_EQ(texts[1], "Can't open file " + strPath + " for mem-mapping: Error=2");
  }
}

TEST_F(MemMapFileTest, FileShortenedBehindOurBackIsRefusedInsteadOfMapped) {
  const std::string strPath = WriteFile("shrinks.bin", Digits(10000));
  LogCapture capture;
  CMemMapFile file(strPath, 0);
  ASSERT_EQ(file.GetFileSize(), 10000u);
  std::filesystem::resize_file(strPath, 100);
  // Touching a page past the new end would kill the process; the map is refused instead.
  EXPECT_EQ(file.CreateMap(5000, 1000), nullptr);
  EXPECT_TRUE(capture.Contains("Offset 5000 + map size 1000 goes beyond end of file of size 100 in " + strPath));
  EXPECT_FALSE(file.IsMapped());
}

TEST_F(MemMapFileTest, ReopenClosesTheFirstFile) {
  const std::string strFirst = WriteFile("a.bin", "aaaa");
  const std::string strSecond = WriteFile("b.bin", "bbbbbbbb");
  CMemMapFile file(strFirst, 0);
  ASSERT_NE(file.CreateMap(0, 2), nullptr);
  ASSERT_TRUE(file.Open(strSecond, 0));
  EXPECT_FALSE(file.IsMapped());
  EXPECT_EQ(file.GetFileSize(), 8u);
  EXPECT_EQ(*static_cast<char*>(file.CreateMap(0, 2)), 'b');
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.CreateMap(0, 2), nullptr);
}
