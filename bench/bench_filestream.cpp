// Whole-file transfers through the memory-mapped stream against a plain read/write loop over the
// same 256 MiB file, both with 1 MiB buffers and one copy of every byte.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ztcommon/CMemMapFileStream.h"
#include "ztcommon/DataPipeline.h"

namespace {

constexpr uint32_t kMiB = 1024 * 1024;
constexpr uint64_t kFileSize = 256 * uint64_t{kMiB};

// A folder under the system's temporary folder, removed with its files at exit.
class BenchDir {
 public:
  BenchDir() {
    m_path = std::filesystem::temp_directory_path() / ("bench_filestream_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_path);
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  std::string File(const char* szName) const { return (m_path / szName).string(); }

 private:
  std::filesystem::path m_path;
};

BenchDir& Dir() {
  static BenchDir s_dir;
  return s_dir;
}

const std::vector<char>& Chunk() {
  static const std::vector<char> s_vecChunk = [] {
    std::vector<char> vec(kMiB);
    for (std::size_t i = 0; i < vec.size(); ++i) vec[i] = static_cast<char>(i * 131 + i / 4096);
    return vec;
  }();
  return s_vecChunk;
}

// Hands out kFileSize bytes from one chunk in memory.
class ChunkProducer : public CDataProducerWithSimpleBuffer {
 public:
  bool HasMoreData() override { return m_uiPosition < kFileSize; }
  uint64_t GetBytesProduced() override { return m_uiPosition; }
  bool ProduceData(void* pvData, uint32_t* pByteCount) override {
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(*pByteCount, kFileSize - m_uiPosition));
    const uint32_t nOffset = static_cast<uint32_t>(m_uiPosition % kMiB);
    uint32_t nDone = 0;
    while (nDone < n) {
      const uint32_t nPart = std::min(n - nDone, kMiB - (nOffset + nDone) % kMiB);
      std::memcpy(static_cast<char*>(pvData) + nDone, Chunk().data() + (nOffset + nDone) % kMiB, nPart);
      nDone += nPart;
    }
    m_uiPosition += n;
    *pByteCount = n;
    return true;
  }

 private:
  uint64_t m_uiPosition = 0;
};

// Copies what it is given into one scratch buffer, as a read into a user buffer does.
class ScratchConsumer : public CDataConsumerWithSimpleBuffer {
 public:
  ScratchConsumer() : m_vecScratch(kMiB) {}
  uint64_t GetBytesConsumed() override { return m_uiTotal; }
  bool ConsumeData(const void* pvData, uint32_t byteCount) override {
    while (byteCount > 0) {
      const uint32_t n = std::min(byteCount, kMiB);
      std::memcpy(m_vecScratch.data(), pvData, n);
      pvData = static_cast<const char*>(pvData) + n;
      byteCount -= n;
      m_uiTotal += n;
    }
    return true;
  }
  std::vector<char> m_vecScratch;
  uint64_t m_uiTotal = 0;
};

const std::string& SourceFile() {
  static const std::string s_strPath = [] {
    const std::string strPath = Dir().File("source.bin");
    const int nFd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (uint64_t i = 0; i < kFileSize / kMiB; ++i)
      if (::write(nFd, Chunk().data(), kMiB) != static_cast<ssize_t>(kMiB)) std::abort();
    ::close(nFd);
    return strPath;
  }();
  return s_strPath;
}

}  // namespace

static void BM_ProduceFile_256MiB(benchmark::State& state) {
  const std::string strPath = Dir().File("produced.bin");
  for (auto _ : state) {
    ChunkProducer producer;
    uint64_t uiSize = 0;
    if (!producer.ProduceFile(strPath, &uiSize) || uiSize != kFileSize) state.SkipWithError("ProduceFile failed");
  }
  std::filesystem::remove(strPath);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_ProduceFile_256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PlainWrite_256MiB(benchmark::State& state) {
  const std::string strPath = Dir().File("written.bin");
  std::vector<char> vecBuffer(kMiB);
  for (auto _ : state) {
    ChunkProducer producer;
    ::unlink(strPath.c_str());
    const int nFd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    while (producer.HasMoreData()) {
      uint32_t n = kMiB;
      producer.ProduceData(vecBuffer.data(), &n);
      if (::write(nFd, vecBuffer.data(), n) != static_cast<ssize_t>(n)) state.SkipWithError("write failed");
    }
    ::close(nFd);
  }
  std::filesystem::remove(strPath);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_PlainWrite_256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ConsumeFile_256MiB(benchmark::State& state) {
  const std::string& strPath = SourceFile();
  for (auto _ : state) {
    ScratchConsumer consumer;
    uint64_t uiSize = 0;
    if (!consumer.ConsumeFile(strPath, &uiSize) || uiSize != kFileSize) state.SkipWithError("ConsumeFile failed");
    benchmark::DoNotOptimize(consumer.m_vecScratch.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_ConsumeFile_256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PlainRead_256MiB(benchmark::State& state) {
  const std::string& strPath = SourceFile();
  std::vector<char> vecBuffer(kMiB);
  for (auto _ : state) {
    const int nFd = ::open(strPath.c_str(), O_RDONLY);
    uint64_t uiTotal = 0;
    for (ssize_t n; (n = ::read(nFd, vecBuffer.data(), kMiB)) > 0;) uiTotal += static_cast<uint64_t>(n);
    ::close(nFd);
    if (uiTotal != kFileSize) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(vecBuffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_PlainRead_256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
