#include "virizorave/net/CUnackedDatagramCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"

namespace zt::test {
namespace {

using Cache = CUnackedDatagramCache;
constexpr std::size_t kHeader = sizeof(Cache::DatagramHeader);
constexpr std::size_t kExternalRecord = kHeader + sizeof(uint8_t*);

// A body whose bytes tell the datagram and position apart.
std::vector<uint8_t> Body(uint32_t uiID, uint32_t uiSize) {
  std::vector<uint8_t> vec(uiSize);
  for (uint32_t i = 0; i < uiSize; ++i) vec[i] = static_cast<uint8_t>(uiID * 31 + i);
  return vec;
}

// Writes a datagram and fills its body regions, as the sender does.
bool Write(Cache& cache, uint32_t uiID, uint32_t uiSize, uint32_t uiType = 7) {
  void* pv1 = nullptr;
  void* pv2 = nullptr;
  uint32_t n1 = 0;
  if (!cache.WriteDatagram(uiID, uiType, uiSize, &pv1, &n1, &pv2)) return false;
  const std::vector<uint8_t> body = Body(uiID, uiSize);
  if (n1) std::memcpy(pv1, body.data(), n1);
  if (pv2) std::memcpy(pv2, body.data() + n1, uiSize - n1);
  return true;
}

struct Read {
  Cache::DatagramHeader header{};
  std::vector<uint8_t> body;
  bool bWrapped = false;
};

// Resends everything after uiAlreadyRead and returns it.
std::vector<Read> ReadAll(Cache& cache, uint32_t uiAlreadyRead) {
  std::vector<Read> vec;
  EXPECT_TRUE(cache.StartReading(uiAlreadyRead));
  while (cache.HasDatagramsToRead()) {
    Read read;
    void* pv1 = nullptr;
    void* pv2 = nullptr;
    uint32_t n1 = 0;
    EXPECT_TRUE(cache.ReadDatagram(&read.header, &pv1, &n1, &pv2));
    read.body.assign(static_cast<uint8_t*>(pv1), static_cast<uint8_t*>(pv1) + n1);
    if (pv2) {
      read.bWrapped = true;
      const auto* p2 = static_cast<uint8_t*>(pv2);
      read.body.insert(read.body.end(), p2, p2 + (read.header.m_uiSize - n1));
    }
    vec.push_back(std::move(read));
    EXPECT_TRUE(cache.AdvanceReadPointerByOneDatagram());
  }
  EXPECT_TRUE(cache.FinishReading());
  return vec;
}

std::size_t WriteOffset(const Cache& cache) {
  return static_cast<std::size_t>(cache.GetWritePosition() - cache.GetRingBufferStart());
}

// Moves an empty cache's positions to the given offset with inline records that are then
// acknowledged; returns the next free datagram number.
uint32_t MoveEmptyCacheTo(Cache& cache, std::size_t nOffset, uint32_t uiNextID = 0) {
  while (WriteOffset(cache) != nOffset) {
    const std::size_t nAhead = (nOffset + Cache::RING_BUFFER_SIZE - WriteOffset(cache)) % Cache::RING_BUFFER_SIZE;
    const std::size_t nRecord = std::min<std::size_t>(nAhead, 1024);
    EXPECT_GE(nRecord, kHeader);
    EXPECT_TRUE(Write(cache, uiNextID, static_cast<uint32_t>(nRecord - kHeader)));
    EXPECT_TRUE(cache.AcknowledgeDatagrams(uiNextID));
    uiNextID = (uiNextID + 1) & Cache::DATAGRAM_ID_MASK;
  }
  return uiNextID;
}

TEST(UnackedDatagramCache, BodiesUpTo1008BytesStayInlineLargerOnesGoToABlock) {
  struct Case {
    uint32_t uiSize;
    std::size_t nRecordBytes;
    int32_t nExternal;
  };
  for (const Case& c : {Case{0, kHeader, 0}, Case{1008, 1024, 0}, Case{1009, kExternalRecord, 1},
                        Case{100'000, kExternalRecord, 1}}) {
    SCOPED_TRACE(c.uiSize);
    auto pCache = std::make_unique<Cache>();
    EXPECT_TRUE(pCache->HasSpaceForDatagram(c.uiSize));
    ASSERT_TRUE(Write(*pCache, 5, c.uiSize, 42));
    EXPECT_EQ(pCache->GetByteCount(), c.nRecordBytes);
    EXPECT_EQ(pCache->GetExternalAllocs(), c.nExternal);
    EXPECT_EQ(pCache->GetFirstDatagramID(), 5u);
    EXPECT_EQ(pCache->GetLastDatagramID(), 5u);

    const std::vector<Read> reads = ReadAll(*pCache, 4);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].header.m_uiDatagramID, 5u);
    EXPECT_EQ(reads[0].header.m_uiType, 42u);
    EXPECT_EQ(reads[0].header.m_uiSize, c.uiSize);
    EXPECT_EQ(reads[0].header.m_eStorage,
              c.nExternal ? Cache::DATAGRAM_STORAGE_EXTERNAL : Cache::DATAGRAM_STORAGE_INLINE);
    EXPECT_EQ(reads[0].body, Body(5, c.uiSize));

    EXPECT_TRUE(pCache->AcknowledgeDatagrams(5));
    EXPECT_EQ(pCache->GetByteCount(), 0u);
    EXPECT_EQ(pCache->GetExternalFrees(), c.nExternal);
  }
}

TEST(UnackedDatagramCache, TheRingNeverFillsCompletely) {
  LogCapture capture;
  auto pCache = std::make_unique<Cache>();
  uint32_t uiID = 0;
  // 1023 records of 1024 bytes and one of 1008: 16 bytes stay free.
  for (; uiID < 1023; ++uiID) ASSERT_TRUE(Write(*pCache, uiID, 1008));
  ASSERT_TRUE(Write(*pCache, uiID++, 1008 - kHeader));
  ASSERT_EQ(pCache->GetByteCount(), 1'048'560u);
  EXPECT_EQ(pCache->GetFreeByteCount(), 16u);
  EXPECT_TRUE(pCache->HasSpaceFor(15));
  EXPECT_FALSE(pCache->HasSpaceFor(16));
  EXPECT_FALSE(pCache->HasSpaceForDatagram(0));

  EXPECT_FALSE(Write(*pCache, uiID, 0));
  EXPECT_TRUE(capture.Contains("Need 16 bytes to write datagram, but only 16 bytes remain in buffer."));
  // A large body is refused before its block is allocated.
  EXPECT_FALSE(Write(*pCache, uiID, 5000));
  EXPECT_EQ(pCache->GetExternalAllocs(), 0);
  EXPECT_EQ(pCache->GetByteCount(), 1'048'560u);
  EXPECT_EQ(pCache->GetLastDatagramID(), uiID - 1);

  // Acknowledging the oldest frees its record for the next one.
  ASSERT_TRUE(pCache->AcknowledgeDatagrams(0));
  EXPECT_TRUE(Write(*pCache, uiID, 0));
}

TEST(UnackedDatagramCache, RecordsSplitAtTheEndOfTheRingReadBackWhole) {
  auto pCache = std::make_unique<Cache>();
  // The header starts 10 bytes before the end; a large body's address follows it.
  uint32_t uiID = MoveEmptyCacheTo(*pCache, Cache::RING_BUFFER_SIZE - 10);
  const uint32_t uiFirst = uiID;
  ASSERT_TRUE(Write(*pCache, uiID++, 300));
  ASSERT_TRUE(Write(*pCache, uiID++, 2000));
  const std::vector<Read> reads = ReadAll(*pCache, (uiFirst - 1) & Cache::DATAGRAM_ID_MASK);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].header.m_uiDatagramID, uiFirst);
  EXPECT_EQ(reads[0].header.m_uiSize, 300u);
  EXPECT_EQ(reads[0].body, Body(uiFirst, 300));
  EXPECT_FALSE(reads[0].bWrapped) << "the body starts after the wrapped header";
  EXPECT_EQ(reads[1].body, Body(uiFirst + 1, 2000));
  EXPECT_TRUE(pCache->AcknowledgeDatagrams(uiID - 1));

  // A body split across the end comes back in two regions.
  auto pSplit = std::make_unique<Cache>();
  uiID = MoveEmptyCacheTo(*pSplit, Cache::RING_BUFFER_SIZE - 100);
  ASSERT_TRUE(Write(*pSplit, uiID, 500));
  const std::vector<Read> split = ReadAll(*pSplit, (uiID - 1) & Cache::DATAGRAM_ID_MASK);
  ASSERT_EQ(split.size(), 1u);
  EXPECT_TRUE(split[0].bWrapped);
  EXPECT_EQ(split[0].body, Body(uiID, 500));

  // A body that ends exactly at the end leaves the write position at the start.
  auto pExact = std::make_unique<Cache>();
  uiID = MoveEmptyCacheTo(*pExact, Cache::RING_BUFFER_SIZE - 500);
  ASSERT_TRUE(Write(*pExact, uiID, 500 - kHeader));
  EXPECT_EQ(pExact->GetWritePosition(), pExact->GetRingBufferStart());
  EXPECT_EQ(pExact->GetByteCount(), 500u);
}

TEST(UnackedDatagramCache, AcknowledgingDropsUpToTheNumberAndRefusesNumbersOutsideTheRange) {
  LogCapture capture;
  auto pCache = std::make_unique<Cache>();
  // Numbering wraps from 0xFFFFFF to 0.
  for (uint32_t uiID : {0xFFFFFEu, 0xFFFFFFu, 0u, 1u}) ASSERT_TRUE(Write(*pCache, uiID, 10));
  EXPECT_EQ(pCache->GetFirstDatagramID(), 0xFFFFFEu);
  EXPECT_EQ(pCache->GetLastDatagramID(), 1u);
  const std::size_t nBytes = pCache->GetByteCount();

  for (uint32_t uiOutside : {2u, 0xFFFFFDu, 0x800000u}) {
    EXPECT_FALSE(pCache->AcknowledgeDatagrams(uiOutside)) << uiOutside;
    EXPECT_TRUE(capture.Contains("Cache contains datagrams 16777214-1.  Unable to acknowledge up to datagram " +
                                 std::to_string(uiOutside)));
  }
  EXPECT_EQ(pCache->GetByteCount(), nBytes);
  EXPECT_EQ(pCache->GetFirstDatagramID(), 0xFFFFFEu);

  ASSERT_TRUE(pCache->AcknowledgeDatagrams(0xFFFFFFu));
  EXPECT_EQ(pCache->GetFirstDatagramID(), 0u);
  EXPECT_EQ(pCache->GetByteCount(), nBytes / 2);

  // The newest number empties the cache; then any number may come next.
  ASSERT_TRUE(pCache->AcknowledgeDatagrams(1));
  EXPECT_EQ(pCache->GetByteCount(), 0u);
  EXPECT_EQ(pCache->GetFirstDatagramID(), Cache::INVALID_DATAGRAM_ID);
  EXPECT_EQ(pCache->GetLastDatagramID(), Cache::INVALID_DATAGRAM_ID);
  EXPECT_TRUE(pCache->AcknowledgeDatagrams(12345)) << "an empty cache has nothing to drop";
  EXPECT_TRUE(Write(*pCache, 777, 1));

  // Outside an empty cache's numbering, a number must follow the newest.
  EXPECT_FALSE(Write(*pCache, 779, 1));
  EXPECT_TRUE(capture.Contains("Expected datagram 778, but passed in 779"));
}

TEST(UnackedDatagramCache, AResendStartsAfterWhatThePeerHasAndKeepsTheRecords) {
  LogCapture capture;
  auto pCache = std::make_unique<Cache>();
  for (uint32_t uiID = 3; uiID < 8; ++uiID) ASSERT_TRUE(Write(*pCache, uiID, uiID == 5 ? 1500 : uiID));

  // The number just before the oldest drops nothing.
  std::vector<Read> reads = ReadAll(*pCache, 2);
  ASSERT_EQ(reads.size(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(reads[i].header.m_uiDatagramID, 3 + i);
  EXPECT_EQ(pCache->GetFirstDatagramID(), 3u);

  // The peer has up to 4: the resend starts at 5, and 3 and 4 are gone for good.
  reads = ReadAll(*pCache, 4);
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(reads[0].header.m_uiDatagramID, 5u);
  EXPECT_EQ(reads[0].body, Body(5, 1500));
  EXPECT_EQ(pCache->GetFirstDatagramID(), 5u);
  EXPECT_EQ(ReadAll(*pCache, 4).size(), 3u) << "reading drops nothing";

  // A peer that has received nothing can only be served from datagram 0.
  EXPECT_FALSE(pCache->StartReading(Cache::INVALID_DATAGRAM_ID));
  EXPECT_TRUE(capture.Contains("Call AcknowledgeDatagrams(uiMaxDatagramIDAlreadyRead) failed"));
  EXPECT_FALSE(pCache->IsReading());

  // While reading, nothing is written or acknowledged.
  ASSERT_TRUE(pCache->StartReading(4));
  const std::size_t nBytes = pCache->GetByteCount();
  EXPECT_FALSE(Write(*pCache, 8, 1));
  EXPECT_TRUE(capture.Contains("Tried to start writing a datagram while reading datagrams."));
  EXPECT_FALSE(pCache->AcknowledgeDatagrams(5));
  EXPECT_TRUE(capture.Contains("!IsReading() is false"));
  EXPECT_FALSE(pCache->StartReading(4));
  EXPECT_EQ(pCache->GetByteCount(), nBytes);
  EXPECT_TRUE(pCache->FinishReading());
  EXPECT_TRUE(Write(*pCache, 8, 1));
}

TEST(UnackedDatagramCache, AnEmptyCacheResendsNothing) {
  auto pCache = std::make_unique<Cache>();
  EXPECT_TRUE(ReadAll(*pCache, Cache::INVALID_DATAGRAM_ID).empty());
  EXPECT_TRUE(ReadAll(*pCache, 99).empty());
}

TEST(UnackedDatagramCache, DestroyingACacheFreesEveryBlockWithoutAMismatch) {
  LogCapture capture;
  for (bool bReading : {false, true}) {
    auto pCache = std::make_unique<Cache>();
    for (uint32_t uiID = 0; uiID < 4; ++uiID) ASSERT_TRUE(Write(*pCache, uiID, 5000));
    ASSERT_TRUE(Write(*pCache, 4, 10));
    EXPECT_EQ(pCache->GetExternalAllocs(), 4);
    if (bReading) ASSERT_TRUE(pCache->StartReading(Cache::DATAGRAM_ID_MASK));
    pCache.reset();  // the sanitizer reports any block left behind
  }
  EXPECT_FALSE(capture.Contains("Alloc/Free mismatch for external buffers:"));
}

TEST(UnackedDatagramCache, RingPrimitivesRefusePositionsOutsideTheRingAndReadsPastTheWritePosition) {
  LogCapture capture;
  auto pCache = std::make_unique<Cache>();
  const uint8_t abyData[4] = {1, 2, 3, 4};
  ASSERT_TRUE(pCache->WriteToRingBuffer(abyData, sizeof(abyData)));
  uint8_t abyOut[8] = {};
  EXPECT_FALSE(pCache->ReadFromRingBuffer(pCache->GetRingBufferStart(), abyOut, 5));
  EXPECT_TRUE(capture.Contains("RingBufferHasBytesToRead(pBuffer, byteCount) is false"));
  EXPECT_FALSE(pCache->RingBufferHasBytesToRead(pCache->GetRingBufferStart() + Cache::RING_BUFFER_SIZE, 0));
  EXPECT_TRUE(capture.Contains("pBuffer < m_pRingBufferEnd is false"));
  EXPECT_FALSE(pCache->DiscardRingBufferData(5));
  EXPECT_TRUE(capture.Contains("byteCount <= GetByteCount() is false"));
  EXPECT_TRUE(pCache->DiscardRingBufferData(4));
  EXPECT_EQ(pCache->GetByteCount(), 0u);
}

}  // namespace
}  // namespace zt::test
