#include "ztcommon/DataPipeline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"
#include "ztcommon/CMemMapFileStream.h"

using zt::test::LogCapture;

namespace {

uint8_t PatternByte(uint64_t uiPosition) { return static_cast<uint8_t>((uiPosition * 7 + uiPosition / 251) & 0xFF); }

std::string Pattern(uint64_t uiSize) {
  std::string str(uiSize, '\0');
  for (uint64_t i = 0; i < uiSize; ++i) str[i] = static_cast<char>(PatternByte(i));
  return str;
}

// Delivers a fixed number of pattern bytes, always as many as asked while they last, and records
// every request.
class PatternProducer : public CDataProducerWithSimpleBuffer {
 public:
  explicit PatternProducer(uint64_t uiSize) : m_uiSize(uiSize) {}
  bool HasMoreData() override { return m_uiPosition < m_uiSize; }
  uint64_t GetBytesProduced() override { return m_uiPosition; }
  bool ProduceData(void* pvData, uint32_t* pByteCount) override {
    m_vecRequests.push_back(*pByteCount);
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(*pByteCount, m_uiSize - m_uiPosition));
    auto* p = static_cast<uint8_t*>(pvData);
    for (uint32_t i = 0; i < n; ++i) p[i] = PatternByte(m_uiPosition + i);
    m_uiPosition += n;
    *pByteCount = n;
    return true;
  }
  std::vector<uint32_t> m_vecRequests;

 private:
  uint64_t m_uiSize;
  uint64_t m_uiPosition = 0;
};

// Keeps everything it is given and the size of each piece; can be told to fail after some pieces.
class RecordingConsumer : public CDataConsumerWithSimpleBuffer {
 public:
  uint64_t GetBytesConsumed() override { return m_str.size(); }
  bool ConsumeData(const void* pvData, uint32_t byteCount) override {
    if (m_nFailAfter >= 0 && static_cast<int>(m_vecPieces.size()) >= m_nFailAfter) return false;
    m_vecPieces.push_back(byteCount);
    m_str.append(static_cast<const char*>(pvData), byteCount);
    return true;
  }
  std::string m_str;
  std::vector<uint32_t> m_vecPieces;
  int m_nFailAfter = -1;
};

// Claims data for ever and delivers none, or, with bEndsOnRead, learns on the empty read that it
// is done (as a decoder does).
class EmptyReadProducer : public CDataProducerWithSimpleBuffer {
 public:
  explicit EmptyReadProducer(bool bEndsOnRead) : m_bEndsOnRead(bEndsOnRead) {}
  bool HasMoreData() override { return !m_bEnded; }
  uint64_t GetBytesProduced() override { return 0; }
  bool ProduceData(void*, uint32_t* pByteCount) override {
    ++m_nReads;
    *pByteCount = 0;
    m_bEnded = m_bEndsOnRead;
    return true;
  }
  int m_nReads = 0;

 private:
  bool m_bEndsOnRead;
  bool m_bEnded = false;
};

constexpr uint32_t kMiB = 1024 * 1024;

}  // namespace

// ---------------------------------------------------------------------------------------------

TEST(BufferedDataTransfer, LimitIsMovedInWholeChunksAndARemainder) {
  for (int32_t behavior : {LOCK_PRODUCER_BUFFERS, LOCK_CONSUMER_BUFFERS}) {
    PatternProducer producer(3'000'000);
    RecordingConsumer consumer;
    uint64_t uiTotal = 2'500'000;
    ASSERT_TRUE(BufferedDataTransfer(&producer, &consumer, behavior, kMiB, &uiTotal)) << behavior;
    EXPECT_EQ(uiTotal, 2'500'000u);
    EXPECT_EQ(consumer.m_vecPieces, (std::vector<uint32_t>{kMiB, kMiB, 402'848})) << behavior;
    EXPECT_EQ(producer.m_vecRequests, (std::vector<uint32_t>{kMiB, kMiB, 402'848})) << behavior;
    EXPECT_EQ(producer.GetBytesProduced(), 2'500'000u);
    EXPECT_EQ(consumer.m_str, Pattern(2'500'000)) << behavior;
  }
}

TEST(BufferedDataTransfer, ProducerLendingMoreThanTheChunkDoesNotCarryPastTheLimit) {
  // A memory-mapped stream lends a whole window for a small request.
  zt::test::TempDir dir;
  const std::string strPath = (dir / "source.bin").string();
  std::ofstream(strPath, std::ios::binary) << Pattern(3'000'000);
  CMemMapFileStream input(strPath);
  RecordingConsumer consumer;
  uint64_t uiTotal = 2'500'000;
  ASSERT_TRUE(BufferedDataTransfer(&input, &consumer, LOCK_PRODUCER_BUFFERS, kMiB, &uiTotal));
  EXPECT_EQ(uiTotal, 2'500'000u);
  EXPECT_EQ(consumer.m_vecPieces, (std::vector<uint32_t>{kMiB, kMiB, 402'848}));
  EXPECT_EQ(input.GetBytesProduced(), 2'500'000u);
  EXPECT_EQ(consumer.m_str, Pattern(2'500'000));

  // What was not taken stays with the producer.
  uint64_t uiRest = 0;
  ASSERT_TRUE(BufferedDataTransfer(&input, &consumer, LOCK_PRODUCER_BUFFERS, kMiB, &uiRest));
  EXPECT_EQ(uiRest, 500'000u);
  EXPECT_EQ(consumer.m_str, Pattern(3'000'000));
}

TEST(BufferedDataTransfer, LendingAndCopyingPathsDeliverTheSameBytes) {
  const uint64_t uiSize = 3 * uint64_t{kMiB} + 17;
  std::string strResults[2];
  for (int32_t behavior : {LOCK_PRODUCER_BUFFERS, LOCK_CONSUMER_BUFFERS}) {
    PatternProducer producer(uiSize);
    RecordingConsumer consumer;
    uint64_t uiTotal = 0;
    ASSERT_TRUE(BufferedDataTransfer(&producer, &consumer, behavior, kMiB, &uiTotal));
    EXPECT_EQ(uiTotal, uiSize);
    strResults[behavior] = consumer.m_str;
  }
  EXPECT_EQ(strResults[0], strResults[1]);
  EXPECT_EQ(strResults[0], Pattern(uiSize));
}

TEST(BufferedDataTransfer, EmptyProducerMakesNoPassAndSucceeds) {
  for (int32_t behavior : {LOCK_PRODUCER_BUFFERS, LOCK_CONSUMER_BUFFERS}) {
    PatternProducer producer(0);
    RecordingConsumer consumer;
    uint64_t uiTotal = 0;
    EXPECT_TRUE(BufferedDataTransfer(&producer, &consumer, behavior, kMiB, &uiTotal));
    EXPECT_EQ(uiTotal, 0u);
    EXPECT_TRUE(producer.m_vecRequests.empty());
    EXPECT_TRUE(consumer.m_vecPieces.empty());
  }
}

TEST(BufferedDataTransfer, PassThatMovesNothingFailsInsteadOfLooping) {
  const struct {
    int32_t behavior;
    const char* szReport;
  } cases[] = {{LOCK_PRODUCER_BUFFERS, "sizeThisbuffer > 0 is false"},
               {LOCK_CONSUMER_BUFFERS, "bytesProduced > 0 is false"}};
  for (const auto& c : cases) {
    LogCapture capture;
    EmptyReadProducer producer(false);
    RecordingConsumer consumer;
    uint64_t uiTotal = 7;
    EXPECT_FALSE(BufferedDataTransfer(&producer, &consumer, c.behavior, kMiB, &uiTotal));
    EXPECT_EQ(producer.m_nReads, 1);
    EXPECT_EQ(uiTotal, 7u) << "a failed transfer stores no total";
    EXPECT_EQ(capture.Count(c.szReport), 1u) << c.behavior;
  }
}

TEST(BufferedDataTransfer, ProducerThatFindsItsEndOnAnEmptyReadEndsNormally) {
  for (int32_t behavior : {LOCK_PRODUCER_BUFFERS, LOCK_CONSUMER_BUFFERS}) {
    EmptyReadProducer producer(true);
    RecordingConsumer consumer;
    uint64_t uiTotal = 0;
    EXPECT_TRUE(BufferedDataTransfer(&producer, &consumer, behavior, kMiB, &uiTotal));
    EXPECT_EQ(uiTotal, 0u);
  }
}

TEST(BufferedDataTransfer, ConsumerFailureKeepsWhatWasMovedAndStoresNoTotal) {
  LogCapture capture;
  PatternProducer producer(3 * uint64_t{kMiB});
  RecordingConsumer consumer;
  consumer.m_nFailAfter = 1;
  uint64_t uiTotal = 0;
  EXPECT_FALSE(BufferedDataTransfer(&producer, &consumer, LOCK_PRODUCER_BUFFERS, kMiB, &uiTotal));
  EXPECT_EQ(uiTotal, 0u);
  EXPECT_EQ(consumer.m_str, Pattern(kMiB));
  EXPECT_TRUE(capture.Contains("Call pConsumer->ConsumeData(pvInputBuffer, sizeThisbuffer) failed"));
  // The failed chunk was given back untaken.
  EXPECT_FALSE(producer.IsProducerBufferLocked());
  uint32_t n = 1;
  const auto* p = static_cast<const uint8_t*>(producer.LockProducerBuffer(&n));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, PatternByte(kMiB));
  EXPECT_TRUE(producer.UnlockProducerBuffer(0));
}

TEST(BufferedDataTransfer, RefusesNullSidesAndUnknownBehaviour) {
  LogCapture capture;
  PatternProducer producer(10);
  RecordingConsumer consumer;
  EXPECT_FALSE(BufferedDataTransfer(nullptr, &consumer, LOCK_PRODUCER_BUFFERS, kMiB, nullptr));
  EXPECT_FALSE(BufferedDataTransfer(&producer, nullptr, LOCK_CONSUMER_BUFFERS, kMiB, nullptr));
  EXPECT_FALSE(BufferedDataTransfer(&producer, &consumer, 2, kMiB, nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL pProducer", "Handed in NULL pConsumer",
                                                        "Invalid buffer behavior 2"}));
  EXPECT_EQ(capture.Records()[0].strFunction, "BufferedDataTransfer_LockProducerBuffers");
  EXPECT_EQ(capture.Records()[2].strSource, "ZT Common");
  EXPECT_EQ(capture.Records()[2].nLevel, 1);
  EXPECT_TRUE(consumer.m_str.empty());
}

// ---------------------------------------------------------------------------------------------

TEST(SimpleBufferProducer, UntakenBytesAreServedFirstAndOnlyTheShortfallIsProduced) {
  PatternProducer producer(1000);
  uint32_t n = 100;
  const auto* pFirst = static_cast<const uint8_t*>(producer.LockProducerBuffer(&n));
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(n, 100u);
  EXPECT_TRUE(producer.IsProducerBufferLocked());
  EXPECT_TRUE(producer.UnlockProducerBuffer(30));

  n = 50;
  const auto* pSecond = static_cast<const uint8_t*>(producer.LockProducerBuffer(&n));
  EXPECT_EQ(pSecond, pFirst + 30);
  EXPECT_EQ(n, 50u);
  EXPECT_EQ(producer.m_vecRequests, (std::vector<uint32_t>{100}));
  EXPECT_TRUE(producer.UnlockProducerBuffer(50));

  n = 100;
  const auto* pThird = static_cast<const uint8_t*>(producer.LockProducerBuffer(&n));
  ASSERT_NE(pThird, nullptr);
  EXPECT_EQ(n, 100u);
  EXPECT_EQ(producer.m_vecRequests, (std::vector<uint32_t>{100, 80}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pThird), 100), Pattern(180).substr(80));
  EXPECT_TRUE(producer.UnlockProducerBuffer(100));
}

TEST(SimpleBufferProducer, UnlockingMoreThanRemainsFailsAndStaysLocked) {
  LogCapture capture;
  PatternProducer producer(10);
  uint32_t n = 20;
  ASSERT_NE(producer.LockProducerBuffer(&n), nullptr);
  EXPECT_EQ(n, 10u) << "a short producer grants what it has";
  EXPECT_FALSE(producer.UnlockProducerBuffer(11));
  EXPECT_TRUE(capture.Contains("bytesProduced <= m_producerBufferBytesRemaining is false"));
  EXPECT_TRUE(producer.IsProducerBufferLocked());
  EXPECT_TRUE(producer.UnlockProducerBuffer(10));
  EXPECT_FALSE(producer.IsProducerBufferLocked());
}

TEST(SimpleBufferProducer, SecondLockWhileLentFails) {
  LogCapture capture;
  PatternProducer producer(10);
  uint32_t n = 4;
  ASSERT_NE(producer.LockProducerBuffer(&n), nullptr);
  EXPECT_EQ(producer.LockProducerBuffer(&n), nullptr);
  EXPECT_TRUE(capture.Contains("!IsProducerBufferLocked() is false"));
}

TEST(SimpleBufferConsumer, UnlockPassesTheWrittenBytesOnAndRefusesMoreThanLent) {
  LogCapture capture;
  RecordingConsumer consumer;
  auto* p = static_cast<char*>(consumer.LockConsumerBuffer(8));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "abcdefgh", 8);
  EXPECT_FALSE(consumer.UnlockConsumerBuffer(9));
  EXPECT_TRUE(capture.Contains("bytesConsumed <= m_sizeLastConsumerBuffer is false"));
  EXPECT_TRUE(consumer.UnlockConsumerBuffer(5));
  EXPECT_EQ(consumer.m_str, "abcde");
  {
    CDataConsumer::CBufferLock lock(&consumer, 3);
    std::memcpy(lock.GetBuffer(), "xyz", 3);
    lock.AddBytesConsumed(3);
  }
  EXPECT_FALSE(consumer.IsConsumerBufferLocked());
  EXPECT_EQ(consumer.m_str, "abcdexyz");
}

TEST(DataPipeline, LockOfZeroBytesFailsEverywhere) {
  LogCapture capture;
  zt::test::TempDir dir;
  const std::string strPath = (dir / "f.bin").string();
  std::ofstream(strPath, std::ios::binary) << "0123456789";
  PatternProducer simpleProducer(10);
  RecordingConsumer simpleConsumer;
  CMemMapFileStream stream(strPath, CMemMapFile::FLAG_WRITE);
  ASSERT_TRUE(stream.IsOpen());
  uint32_t n = 0;
  EXPECT_EQ(simpleProducer.LockProducerBuffer(&n), nullptr);
  EXPECT_EQ(simpleConsumer.LockConsumerBuffer(0), nullptr);
  EXPECT_EQ(stream.LockProducerBuffer(&n), nullptr);
  EXPECT_EQ(stream.LockConsumerBuffer(0), nullptr);
  EXPECT_EQ(capture.Count("byteCount > 0 is false"), 4u);
}

// ---------------------------------------------------------------------------------------------

namespace {
// A producer over bytes in memory, for reading back what a consumer wrote.
class BytesProducer : public CDataProducerWithSimpleBuffer {
 public:
  explicit BytesProducer(std::string str) : m_str(std::move(str)) {}
  bool HasMoreData() override { return m_uiPosition < m_str.size(); }
  uint64_t GetBytesProduced() override { return m_uiPosition; }
  bool ProduceData(void* pvData, uint32_t* pByteCount) override {
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(*pByteCount, m_str.size() - m_uiPosition));
    std::memcpy(pvData, m_str.data() + m_uiPosition, n);
    m_uiPosition += n;
    *pByteCount = n;
    return true;
  }

 protected:
  uint64_t GetBytesAvailable() override { return m_str.size() - m_uiPosition; }

 private:
  std::string m_str;
  uint64_t m_uiPosition = 0;
};
}  // namespace

TEST(DataPipelineStrings, CountedFormsWriteExactBytesAndReadBack) {
  RecordingConsumer consumer;
  ASSERT_TRUE(consumer.ConsumeString(""));
  ASSERT_TRUE(consumer.ConsumeString("abc"));
  ASSERT_TRUE(consumer.ConsumeUTF8String(CZTString("h\xC3\xA9llo")));
  ASSERT_TRUE(consumer.ConsumeUTF8String(CZTString("ab\0cd", 5)));  // stops at the NUL
  ASSERT_TRUE(consumer.ConsumeValue<uint32_t>(0x01020304));
  EXPECT_EQ(consumer.m_str, std::string("\0\0\0\0"
                                        "\3\0\0\0abc"
                                        "\6\0\0\0h\xC3\xA9llo"
                                        "\2\0\0\0ab"
                                        "\4\3\2\1",
                                        4 + 7 + 10 + 6 + 4));

  BytesProducer producer(consumer.m_str);
  std::string str = "not empty";
  CZTString strUTF8;
  uint32_t uiValue = 0;
  ASSERT_TRUE(producer.ProduceString(&str));
  EXPECT_EQ(str, "");
  ASSERT_TRUE(producer.ProduceString(&str));
  EXPECT_EQ(str, "abc");
  ASSERT_TRUE(producer.ProduceUTF8String(&strUTF8));
  EXPECT_EQ(strUTF8, "h\xC3\xA9llo");
  ASSERT_TRUE(producer.ProduceUTF8String(&strUTF8));
  EXPECT_EQ(strUTF8, "ab");
  ASSERT_TRUE(producer.ProduceValue(uiValue));
  EXPECT_EQ(uiValue, 0x01020304u);
  EXPECT_FALSE(producer.HasMoreData());
}

TEST(DataPipelineStrings, RawFormWritesNoCountAndNothingForEmpty) {
  RecordingConsumer consumer;
  EXPECT_TRUE(consumer.ConsumeRawUTF8String(""));
  EXPECT_TRUE(consumer.m_vecPieces.empty());
  EXPECT_TRUE(consumer.ConsumeRawUTF8String("<a/>\n"));
  EXPECT_EQ(consumer.m_str, "<a/>\n");
}

TEST(DataPipelineStrings, TruncatedInputIsRefusedWithoutAllocatingForTheClaimedLength) {
  const struct {
    std::string strBytes;
    const char* szReport;
  } cases[] = {
      {std::string("\x05\0\0\0abc", 7), "lockedByteCount >= readBufferSize is false"},
      {std::string("\xFF\xFF\xFF\x7F" "abc", 7), "lockedByteCount >= readBufferSize is false"},
      {std::string("\x05\0", 2), "valueSize == sizeof(_ValueType) is false"},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    BytesProducer producer(c.strBytes);
    std::string str = "kept";
    EXPECT_FALSE(producer.ProduceString(&str));
    EXPECT_EQ(str, "kept");
    EXPECT_TRUE(capture.Contains(c.szReport)) << c.szReport;
    EXPECT_FALSE(producer.IsProducerBufferLocked());
  }
  LogCapture capture;
  BytesProducer producer(std::string("\x09\0\0\0short", 9));
  CZTString str;
  EXPECT_FALSE(producer.ProduceUTF8String(&str));
  EXPECT_TRUE(capture.Contains("lockedByteCount >= byteCount is false"));
  EXPECT_TRUE(capture.Contains("Call ProduceUTF8String(rStrValue, uiByteCount) failed"));
}
