#include "ztcommon/CMemMapFileStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"
#include "ztcommon/CFileProducer.h"

using zt::test::LogCapture;

namespace {

constexpr uint32_t kMiB = 1024 * 1024;

std::string Pattern(std::size_t n, unsigned nSeed = 0) {
  std::string str(n, '\0');
  for (std::size_t i = 0; i < n; ++i) str[i] = static_cast<char>((i * 31 + i / 509 + nSeed) & 0xFF);
  return str;
}

class StringConsumer : public CDataConsumerWithSimpleBuffer {
 public:
  uint64_t GetBytesConsumed() override { return m_str.size(); }
  bool ConsumeData(const void* pvData, uint32_t byteCount) override {
    m_str.append(static_cast<const char*>(pvData), byteCount);
    return true;
  }
  std::string m_str;
};

class StringProducer : public CDataProducerWithSimpleBuffer {
 public:
  explicit StringProducer(std::string str) : m_str(std::move(str)) {}
  bool HasMoreData() override { return m_uiPosition < m_str.size(); }
  uint64_t GetBytesProduced() override { return m_uiPosition; }
  bool ProduceData(void* pvData, uint32_t* pByteCount) override {
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(*pByteCount, m_str.size() - m_uiPosition));
    std::memcpy(pvData, m_str.data() + m_uiPosition, n);
    m_uiPosition += n;
    *pByteCount = n;
    return true;
  }

 private:
  std::string m_str;
  uint64_t m_uiPosition = 0;
};

class MemMapFileStreamTest : public ::testing::Test {
 protected:
  std::string Path(const char* szName) const { return (m_dir / szName).string(); }
  std::string WriteFile(const char* szName, const std::string& strBytes) const {
    const std::string strPath = Path(szName);
    std::ofstream(strPath, std::ios::binary) << strBytes;
    return strPath;
  }
  static std::string ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  zt::test::TempDir m_dir;
};

}  // namespace

TEST_F(MemMapFileStreamTest, WrittenFileGrowsByWindowsAndIsTrimmedOnClose) {
  const std::string strPath = Path("ten.bin");
  CMemMapFileStream stream(strPath, CMemMapFile::FLAG_WRITE_NEW_FILE);
  ASSERT_TRUE(stream.ConsumeData("0123456789", 10));
  EXPECT_EQ(std::filesystem::file_size(strPath), kMiB);
  EXPECT_EQ(stream.GetBytesConsumed(), 10u);
  ASSERT_TRUE(stream.Close());
  EXPECT_EQ(ReadFile(strPath), "0123456789");
  EXPECT_FALSE(stream.IsOpen());
}

TEST_F(MemMapFileStreamTest, WritingWithoutTruncationAppends) {
  const std::string strPath = WriteFile("five.bin", "abcde");
  {
    CMemMapFileStream stream(strPath, CMemMapFile::FLAG_WRITE);
    EXPECT_EQ(stream.GetBytesConsumed(), 5u);
    ASSERT_TRUE(stream.ConsumeData("xyz", 3));
  }
  EXPECT_EQ(ReadFile(strPath), "abcdexyz");
}

TEST_F(MemMapFileStreamTest, WritesOfEverySizeCrossWindowsAndReadBackUnchanged) {
  // Small pieces that straddle window ends, one piece larger than two windows, and lent buffers.
  const std::string strPath = Path("mixed.bin");
  std::string strExpected;
  {
    CMemMapFileStream stream(strPath, CMemMapFile::FLAG_WRITE_NEW_FILE);
    const std::string strSmall = Pattern(100'003, 1);
    for (int i = 0; i < 12; ++i) {
      ASSERT_TRUE(stream.ConsumeData(strSmall.data(), static_cast<uint32_t>(strSmall.size())));
      strExpected += strSmall;
    }
    const std::string strLarge = Pattern(2 * kMiB + 77, 2);
    ASSERT_TRUE(stream.ConsumeData(strLarge.data(), static_cast<uint32_t>(strLarge.size())));
    strExpected += strLarge;
    for (uint32_t size : {1u, kMiB, 4096u, 3 * kMiB}) {
      void* pv = stream.LockConsumerBuffer(size);
      ASSERT_NE(pv, nullptr) << size;
      const std::string strPiece = Pattern(size, size);
      std::memcpy(pv, strPiece.data(), size);
      ASSERT_TRUE(stream.UnlockConsumerBuffer(size));
      strExpected += strPiece;
    }
    EXPECT_EQ(stream.GetBytesConsumed(), strExpected.size());
  }
  ASSERT_EQ(ReadFile(strPath), strExpected);

  StringConsumer consumer;
  uint64_t uiSize = 12345;
  ASSERT_TRUE(consumer.ConsumeFile(strPath, &uiSize));
  EXPECT_EQ(uiSize, strExpected.size());
  EXPECT_TRUE(consumer.m_str == strExpected);
}

TEST_F(MemMapFileStreamTest, ProducerLockGrantsAWholeWindowButNoMoreThanIsLeft) {
  const std::string strBig = Pattern(3'000'000);
  CMemMapFileStream big(WriteFile("big.bin", strBig));
  uint32_t n = 16;
  const void* pv = big.LockProducerBuffer(&n);
  ASSERT_NE(pv, nullptr);
  EXPECT_EQ(n, kMiB);
  EXPECT_EQ(std::memcmp(pv, strBig.data(), kMiB), 0);
  EXPECT_TRUE(big.UnlockProducerBuffer(16));
  // Inside the window a lock grants exactly what it is asked.
  n = 100;
  pv = big.LockProducerBuffer(&n);
  EXPECT_EQ(n, 100u);
  EXPECT_EQ(std::memcmp(pv, strBig.data() + 16, 100), 0);
  EXPECT_TRUE(big.UnlockProducerBuffer(100));

  LogCapture capture;
  CMemMapFileStream small(WriteFile("small.bin", Pattern(100)));
  n = 16;
  ASSERT_NE(small.LockProducerBuffer(&n), nullptr);
  EXPECT_EQ(n, 100u);
  EXPECT_FALSE(small.UnlockProducerBuffer(101));
  EXPECT_TRUE(capture.Contains("bytesProduced <= m_sizeProducerBuffer is false"));
  EXPECT_TRUE(small.UnlockProducerBuffer(100));
  EXPECT_FALSE(small.HasMoreData());
  n = 16;
  EXPECT_EQ(small.LockProducerBuffer(&n), nullptr);
  EXPECT_TRUE(capture.Contains("Call m_pFile->CreateMap(m_uiProducerOffset, newMapSize) failed"));
}

TEST_F(MemMapFileStreamTest, ProduceDataCopiesAcrossWindowsAndStopsAtTheEnd) {
  const std::string strFile = Pattern(2'500'000);
  CMemMapFileStream stream(WriteFile("f.bin", strFile));
  std::vector<char> buffer(3'000'000);
  uint32_t n = 3'000'000;
  ASSERT_TRUE(stream.ProduceData(buffer.data(), &n));
  EXPECT_EQ(n, 2'500'000u);
  EXPECT_EQ(std::memcmp(buffer.data(), strFile.data(), n), 0);
  EXPECT_FALSE(stream.HasMoreData());
  n = 10;
  EXPECT_TRUE(stream.ProduceData(buffer.data(), &n));
  EXPECT_EQ(n, 0u);

  // Small reads walk through windows one after another.
  CMemMapFileStream again(Path("f.bin"));
  std::string strRead;
  char chunk[4000];
  while (again.HasMoreData()) {
    n = sizeof(chunk);
    ASSERT_TRUE(again.ProduceData(chunk, &n));
    ASSERT_GT(n, 0u);
    strRead.append(chunk, n);
  }
  EXPECT_TRUE(strRead == strFile);
}

TEST_F(MemMapFileStreamTest, OneLentBufferBlocksEveryOtherDataOperation) {
  LogCapture capture;
  CMemMapFileStream stream(WriteFile("lock.bin", "abcdef"), CMemMapFile::FLAG_WRITE);
  uint32_t n = 2;
  ASSERT_NE(stream.LockProducerBuffer(&n), nullptr);
  char c[2];
  uint32_t one = 1;
  EXPECT_FALSE(stream.ProduceData(c, &one));
  EXPECT_FALSE(stream.ConsumeData("x", 1));
  EXPECT_EQ(stream.LockConsumerBuffer(1), nullptr);
  EXPECT_EQ(stream.LockProducerBuffer(&n), nullptr);
  EXPECT_EQ(capture.Count("!IsAnyBufferLocked() is false"), 4u);
  EXPECT_TRUE(stream.UnlockProducerBuffer(2));
  EXPECT_TRUE(stream.ConsumeData("x", 1));

  capture.Clear();
  ASSERT_NE(stream.LockConsumerBuffer(4), nullptr);
  EXPECT_FALSE(stream.UnlockConsumerBuffer(5));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"bytesConsumed <= m_sizeConsumerBuffer is false",
                                                        "bytesConsumed=5 m_sizeConsumerBuffer=4"}));
  EXPECT_TRUE(stream.UnlockConsumerBuffer(0));
  EXPECT_TRUE(stream.Close());
  EXPECT_EQ(ReadFile(Path("lock.bin")), "abcdefx");
}

TEST_F(MemMapFileStreamTest, OpenAndWriteFailures) {
  LogCapture capture;
  const std::string strMissing = Path("missing.bin");
  CMemMapFileStream stream;
  EXPECT_FALSE(stream.Open(strMissing, 0));
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_TRUE(capture.Contains("spFile->IsOpen() is false"));
  EXPECT_EQ(stream.GetFileSize(), 0u);
  EXPECT_TRUE(capture.Contains("m_pFile is NULL"));

  StringConsumer consumer;
  uint64_t uiSize = 99;
  EXPECT_FALSE(consumer.ConsumeFile(strMissing, &uiSize));
  EXPECT_TRUE(capture.Contains("Call input.Open(rStrFilename) failed"));

  CMemMapFileStream readOnly(WriteFile("ro.bin", "abc"));
  EXPECT_FALSE(readOnly.ConsumeData("x", 1));
  EXPECT_EQ(readOnly.LockConsumerBuffer(1), nullptr);
  EXPECT_EQ(capture.Count("m_pFile->IsWritable() is false"), 2u);
  EXPECT_TRUE(readOnly.Close());
  EXPECT_EQ(ReadFile(Path("ro.bin")), "abc");
}

TEST_F(MemMapFileStreamTest, CloseThatCannotTrimRetriesAndKeepsTheStreamOpen) {
  LogCapture capture;
  const std::string strPath = Path("gone.bin");
  CMemMapFileStream stream(strPath, CMemMapFile::FLAG_WRITE_NEW_FILE);
  ASSERT_TRUE(stream.ConsumeData("abc", 3));
  std::filesystem::remove(strPath);
  EXPECT_FALSE(stream.Close());
  EXPECT_TRUE(stream.IsOpen());
  EXPECT_EQ(capture.Count("Call m_pFile->ResizeFile(m_uiConsumerOffset) failed"), 4u);
  // Once the file is back, the trim succeeds.
  std::ofstream(strPath, std::ios::binary) << std::string(kMiB, 'z');
  EXPECT_TRUE(stream.Close());
  EXPECT_EQ(ReadFile(strPath), "zzz");
}

TEST_F(MemMapFileStreamTest, ProduceFileHonoursAnExactCountAndLeavesTheRest) {
  const std::string strData = Pattern(25);
  StringProducer producer(strData);
  uint64_t uiCount = 10;
  ASSERT_TRUE(producer.ProduceFile(Path("ten.bin"), &uiCount));
  EXPECT_EQ(uiCount, 10u);
  EXPECT_EQ(ReadFile(Path("ten.bin")), strData.substr(0, 10));
  EXPECT_EQ(producer.GetBytesProduced(), 10u);

  uiCount = 0;
  ASSERT_TRUE(producer.ProduceFile(Path("rest.bin"), &uiCount));
  EXPECT_EQ(uiCount, 15u);
  EXPECT_EQ(ReadFile(Path("rest.bin")), strData.substr(10));

  const std::string strLarge = Pattern(2 * kMiB + 5, 9);
  StringProducer large(strLarge);
  ASSERT_TRUE(large.ProduceFile(Path("large.bin"), nullptr));
  EXPECT_TRUE(ReadFile(Path("large.bin")) == strLarge);
}

// ---------------------------------------------------------------------------------------------

TEST_F(MemMapFileStreamTest, FileProducerDeliversWhatIsLeft) {
  const std::string strData = Pattern(5000);
  const std::string strPath = WriteFile("p.bin", strData);
  CDataProducerFile producer(strPath.c_str());
  EXPECT_EQ(producer.GetFileSize(), 5000u);
  std::vector<char> buffer(4096);
  uint32_t n = 4096;
  ASSERT_TRUE(producer.ProduceData(buffer.data(), &n));
  ASSERT_EQ(n, 4096u);
  n = 4096;
  ASSERT_TRUE(producer.ProduceData(buffer.data(), &n));
  EXPECT_EQ(n, 904u);
  EXPECT_EQ(std::string(buffer.data(), n), strData.substr(4096));
  EXPECT_FALSE(producer.HasMoreData());

  // Through a transfer, both ways.
  for (int32_t behavior : {LOCK_PRODUCER_BUFFERS, LOCK_CONSUMER_BUFFERS}) {
    CDataProducerFile again(strPath.c_str());
    StringConsumer consumer;
    uint64_t uiTotal = 0;
    ASSERT_TRUE(BufferedDataTransfer(&again, &consumer, behavior, 1000, &uiTotal));
    EXPECT_EQ(uiTotal, 5000u);
    EXPECT_EQ(consumer.m_str, strData);
  }
}

TEST_F(MemMapFileStreamTest, FileProducerRefusesMissingAndTruncatedInput) {
  LogCapture capture;
  const std::string strMissing = Path("missing.bin");
  CDataProducerFile missing(strMissing.c_str());
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_TRUE(capture.Contains("Failed to open file '" + strMissing + "'"));
  EXPECT_TRUE(capture.Contains("Call Open(szFilename) failed"));
  EXPECT_FALSE(missing.HasMoreData());

  // The file shrinks after it was opened: the read comes up short and is refused.
  capture.Clear();
  const std::string strPath = WriteFile("shrinks.bin", Pattern(1000));
  CDataProducerFile shrinking(strPath.c_str());
  std::filesystem::resize_file(strPath, 100);
  std::vector<char> buffer(1000);
  uint32_t n = 1000;
  EXPECT_FALSE(shrinking.ProduceData(buffer.data(), &n));
  EXPECT_TRUE(capture.Contains("Failed to read 1000 bytes when 1000 were requested"));
  EXPECT_EQ(shrinking.GetBytesProduced(), 0u);
  EXPECT_FALSE(shrinking.HasMoreData());
}

TEST_F(MemMapFileStreamTest, FileProducerRefusesALengthWordBeyondTheFile) {
  LogCapture capture;
  // Claims 0x7FFFFFF0 bytes with 5 behind it; the lock stops at the end of the file.
  const std::string strPath = WriteFile("bogus.bin", std::string("\xF0\xFF\xFF\x7F" "abcde", 9));
  CDataProducerFile producer(strPath.c_str());
  std::string str;
  EXPECT_FALSE(producer.ProduceString(&str));
  EXPECT_TRUE(capture.Contains("lockedByteCount >= readBufferSize is false"));
  EXPECT_EQ(producer.GetBytesProduced(), 9u);

  // The same through a memory-mapped stream, which lends only what the file holds.
  capture.Clear();
  CMemMapFileStream stream(strPath);
  EXPECT_FALSE(stream.ProduceString(&str));
  EXPECT_TRUE(capture.Contains("lockedByteCount >= readBufferSize is false"));
  EXPECT_EQ(stream.GetBytesProduced(), 4u);
}
