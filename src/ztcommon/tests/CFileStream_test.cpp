#include "ztcommon/CFileStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"

using zt::test::LogCapture;
using zt::test::TempDir;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const char* const kPrematureEnd4 = "CStream::Read found premature end of file trying to read 4 bytes.";

}  // namespace

TEST(CFileStream, WritesTheExactBytesAndReadsThemBack) {
  TempDir dir;
  const std::string strPath = (dir / "values.bin").string();
  {
    CFileStream out(strPath.c_str(), false);
    ASSERT_TRUE(out.IsOpen());
    out.WriteInt32(-2);
    out.WriteCString("ab");
    out.WriteInt64(0x0102030405060708ll);
    const char szLineEnd[] = "\r\n";  // no line-end translation in either direction
    out.Write(szLineEnd, 2);
    EXPECT_EQ(out.GetWritePosition(), 4 + 6 + 8 + 2);
  }
  EXPECT_EQ(ReadFile(dir / "values.bin"), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 'a', 'b', 8, 7, 6, 5, 4, 3, 2,
                                                 1, '\r', '\n'}));

  CFileStream in{CZTString(strPath)};
  ASSERT_TRUE(in.IsOpen());
  EXPECT_TRUE(in.IsInput());
  EXPECT_EQ(in.ReadInt32(), -2);
  CZTString str;
  in.ReadString(str);
  EXPECT_EQ(str, "ab");
  EXPECT_EQ(in.ReadInt64(), 0x0102030405060708ll);
  char ach[2] = {};
  in.Read(ach, 2);
  EXPECT_EQ(std::string(ach, 2), "\r\n");
  EXPECT_TRUE(in.IsAtEnd());

  LogCapture capture;
  EXPECT_EQ(in.ReadInt32(), 0);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{kPrematureEnd4});
}

TEST(CFileStream, SizeComesFromTheEndAndSeekGoesBackToTheStart) {
  TempDir dir;
  WriteFile(dir / "d.bin", {1, 0, 0, 0, 2, 0, 0, 0, 3});
  CFileStream in{CZTString((dir / "d.bin").string())};
  EXPECT_EQ(in.ReadInt32(), 1);
  in.SeekToEnd();
  EXPECT_EQ(in.GetWritePosition(), 9);
  in.Seek(0);
  EXPECT_EQ(in.GetReadPosition(), 0);
  EXPECT_EQ(in.ReadInt32(), 1);
  EXPECT_EQ(in.ReadInt32(), 2);
}

TEST(CFileStream, AFileThatCannotBeOpenedReadsAsAnEmptyStream) {
  TempDir dir;
  for (const std::filesystem::path& path : {dir / "missing.bin", dir / "no-folder" / "x.bin"}) {
    SCOPED_TRACE(path.string());
    LogCapture capture;
    CFileStream in{CZTString(path.string())};
    EXPECT_FALSE(in.IsOpen());
    EXPECT_TRUE(capture.Texts().empty());  // the caller reports it
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(in.ReadInt32(), 0);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{kPrematureEnd4});
  }
  CFileStream out((dir / "no-folder" / "x.bin").string().c_str(), false);
  EXPECT_FALSE(out.IsOpen());
  out.WriteInt32(1);  // goes nowhere, and quietly
  EXPECT_FALSE(std::filesystem::exists(dir / "no-folder"));
}

TEST(CFileStream, AUtf8NameOpensThatFile) {
  TempDir dir;
  const std::filesystem::path path = dir / std::filesystem::path(u8"donn\u00e9es-\u65e5\u672c.bin");
  WriteFile(path, {5, 0, 0, 0});
  CFileStream in{CZTString(path.string())};
  ASSERT_TRUE(in.IsOpen());
  EXPECT_EQ(in.ReadInt32(), 5);
}

TEST(CFileStream, ReopeningSwitchesFilesAndKeepsTheNameItWasMadeWith) {
  TempDir dir;
  WriteFile(dir / "a.bin", {1, 0, 0, 0});
  WriteFile(dir / "b.bin", {2, 0, 0, 0, 3, 0, 0, 0});
  const std::string strA = (dir / "a.bin").string();
  CFileStream in{CZTString(strA)};
  EXPECT_EQ(in.ReadInt32(), 1);
  EXPECT_EQ(in.ReadInt32(), 0);  // the end leaves the stream failed...
  EXPECT_TRUE(in.Open((dir / "b.bin").string().c_str(), true));
  EXPECT_EQ(in.ReadInt32(), 2);  // ...which a good reopen clears
  EXPECT_EQ(in.GetFileName(), CZTString(strA));
  EXPECT_TRUE(in.IsInput());

  EXPECT_FALSE(in.Open(CZTString((dir / "missing.bin").string()), CFileStream::MODE_READ));
  EXPECT_FALSE(in.IsOpen());
  EXPECT_TRUE(in.Open(CZTString((dir / "b.bin").string()), CFileStream::MODE_READ));
  EXPECT_EQ(in.ReadInt32(), 2);
  in.Close();
  EXPECT_FALSE(in.IsOpen());
}

TEST(CFileStream, ReadAndWriteModeUpdatesAFileInPlace) {
  TempDir dir;
  WriteFile(dir / "u.bin", {1, 0, 0, 0, 2, 0, 0, 0});
  CFileStream file((dir / "u.bin").string().c_str(), true);
  ASSERT_TRUE(file.Open(CZTString((dir / "u.bin").string()), CFileStream::MODE_READ | CFileStream::MODE_WRITE));
  file.Seek(4);
  file.WriteInt32(9);
  file.Seek(0);
  EXPECT_EQ(file.ReadInt32(), 1);
  EXPECT_EQ(file.ReadInt32(), 9);
  file.Close();
  EXPECT_EQ(ReadFile(dir / "u.bin"), (Bytes{1, 0, 0, 0, 9, 0, 0, 0}));

  // Truncating drops the old contents; writing at the end appends to what is there.
  WriteFile(dir / "t.bin", {7, 7});
  {
    CFileStream out((dir / "t.bin").string().c_str(), true);
    ASSERT_TRUE(out.Open(CZTString((dir / "t.bin").string()),
                         CFileStream::MODE_READ | CFileStream::MODE_WRITE | CFileStream::MODE_AT_END));
    out.WriteCString("z");
  }
  EXPECT_EQ(ReadFile(dir / "t.bin"), (Bytes{7, 7, 1, 0, 0, 0, 'z'}));
  {
    CFileStream out((dir / "t.bin").string().c_str(), true);
    ASSERT_TRUE(out.Open(CZTString((dir / "t.bin").string()), CFileStream::MODE_WRITE | CFileStream::MODE_TRUNCATE));
    out.WriteInt32(3);
  }
  EXPECT_EQ(ReadFile(dir / "t.bin"), (Bytes{3, 0, 0, 0}));
}

TEST(CFileStream, DebugInfoNamesTheFileAndTheDirection) {
  TempDir dir;
  const std::string strPath = (dir / "a.xml").string();
  testing::internal::CaptureStdout();
  CFileStream(strPath.c_str(), true).OutputDebugInfo();
  CFileStream(strPath.c_str(), false).OutputDebugInfo();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Serialized Object File - name: \"" + strPath + "\" input=1\n" + "Serialized Object File - name: \"" +
                strPath + "\" input=0\n");
}

TEST(CFileStream, LineEndsAreStoredAndReadAsTheyAre) {
  TempDir dir;
  const std::string strPath = (dir / "lines.txt").string();
  {
    CFileStream out(strPath.c_str(), false);
    out.Write("\r\n", 2);
    out.Write("a\rb\nc\n\r", 7);
  }
  EXPECT_EQ(ReadFile(dir / "lines.txt"), (Bytes{'\r', '\n', 'a', '\r', 'b', '\n', 'c', '\n', '\r'}));

  CFileStream in{CZTString(strPath)};
  in.SeekToEnd();
  EXPECT_EQ(in.GetWritePosition(), 9);
  in.SetPosition(0);
  char ach[9] = {};
  in.Read(ach, sizeof(ach));
  EXPECT_EQ(std::string(ach, sizeof(ach)), "\r\na\rb\nc\n\r");
  EXPECT_TRUE(in.IsAtEnd());
}

TEST(CFileStream, SizesAndPositionsPastFourGigabytesStayExact) {
  TempDir dir;
  const std::filesystem::path path = dir / "sparse.bin";
  constexpr int64_t kSize = (int64_t{5} << 30) + 8;  // past both the 31- and the 32-bit limits
  {
    std::ofstream(path, std::ios::binary).put('\x01');
    std::filesystem::resize_file(path, kSize);  // sparse: no disk blocks for the hole
  }
  CFileStream file(path.string().c_str(), true);
  ASSERT_TRUE(file.Open(CZTString(path.string()), CFileStream::MODE_READ | CFileStream::MODE_WRITE));
  file.SeekToEnd();
  EXPECT_EQ(file.GetWritePosition(), kSize);
  EXPECT_EQ(file.GetReadPosition(), kSize);
  file.SetPosition(kSize - 4);
  file.WriteInt32(0x0A0B0C0D);
  file.SetPosition(kSize - 8);
  EXPECT_EQ(file.GetReadPosition(), kSize - 8);
  EXPECT_EQ(file.ReadInt64(), int64_t{0x0A0B0C0D} << 32);
  file.SetPosition(0);
  EXPECT_EQ(file.ReadInt32(), 1);
}
