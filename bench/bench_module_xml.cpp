// The engine's document parser with a stack of element parsers (one counting parser per element)
// against expat alone with no handlers, over the same generated module script document in the
// 1024-byte pieces the file reader uses. The stack's cost over raw tokenising is meant to stay
// within a factor of two, and its memory must not grow with the document: the document is made
// piece by piece as it is read, so the resident-size growth counted here is the parser's own.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CXMLEltParse.h"
#include "virizorave/testing/PoolFixture.h"

namespace {

constexpr std::size_t kMB = 1024 * 1024;
constexpr int kPiece = CKeltorXMLParser::kBufferSize;

// A script document of about nSize bytes: objects with a few properties each, some text.
class TGeneratedDocument {
 public:
  explicit TGeneratedDocument(std::size_t nSize) {
    const std::string strHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<keltor xmlns=\"urn:keltor\">\n";
    const std::string strBlock =
        "  <object type=\"Unit\" name=\"Infantry\">\n"
        "    <property name=\"nStrength\" value=\"12\"/>\n"
        "    <property name=\"strLabel\" value=\"Line infantry\"/>\n"
        "    <script name=\"OnTurn\">self.nStrength = self.nStrength + 1;</script>\n"
        "  </object>\n";
    const std::string strTail = "</keltor>\n";
    m_nBlocks = (nSize - strHead.size() - strTail.size()) / strBlock.size();
    m_strHead = strHead;
    m_strBlock = strBlock;
    m_strTail = strTail;
    m_nSize = strHead.size() + m_nBlocks * strBlock.size() + strTail.size();
  }
  std::size_t Size() const { return m_nSize; }
  // Copies the bytes at nOffset, at most nCount of them; answers how many.
  std::size_t Read(std::size_t nOffset, char* pOut, std::size_t nCount) const {
    std::size_t nDone = 0;
    while (nDone < nCount && nOffset < m_nSize) {
      const std::size_t nBody = m_nBlocks * m_strBlock.size();
      const std::string* pPart;
      std::size_t nIn;
      if (nOffset < m_strHead.size()) {
        pPart = &m_strHead, nIn = nOffset;
      } else if (nOffset < m_strHead.size() + nBody) {
        pPart = &m_strBlock, nIn = (nOffset - m_strHead.size()) % m_strBlock.size();
      } else {
        pPart = &m_strTail, nIn = nOffset - m_strHead.size() - nBody;
      }
      const std::size_t n = std::min(nCount - nDone, pPart->size() - nIn);
      std::memcpy(pOut + nDone, pPart->data() + nIn, n);
      nDone += n;
      nOffset += n;
    }
    return nDone;
  }

 private:
  std::string m_strHead, m_strBlock, m_strTail;
  std::size_t m_nBlocks = 0;
  std::size_t m_nSize = 0;
};

class TBenchCountingElt : public CXMLEltParse {
 public:
  TBenchCountingElt(const char* szName, std::shared_ptr<CXMLEltParse> spParent, std::size_t* pCount)
      : CXMLEltParse(szName, std::move(spParent)), m_pCount(pCount) {}
  bool HandleStart(const char** arrAttributes) override {
    for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    }
    ++*m_pCount;
    return true;
  }
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override {
    return std::make_shared<TBenchCountingElt>(szName, shared_from_this(), m_pCount);
  }

 private:
  std::size_t* m_pCount;
};

CKeltorPool* BenchPool() {
  static zt::test::PoolFixture s_pool(zt::test::PoolFixture::OnFailure::Abort);
  if (!s_pool.Get()) s_pool.Start();
  return s_pool.Get();
}

long MaxResidentKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

bool ReadWithElementStack(const TGeneratedDocument& rDoc, std::size_t& rnElements) {
  CKeltorPool* pPool = BenchPool();
  rnElements = 0;
  CKeltorXMLParser objParser(pPool, std::make_shared<TBenchCountingElt>("", nullptr, &rnElements));
  if (!objParser.StartParsing(pPool->GetString("bench.xml").get())) return false;
  for (std::size_t nDone = 0; nDone < rDoc.Size();) {
    void* pvBuffer = objParser.GetParseBuffer(kPiece);
    if (!pvBuffer) return false;
    const std::size_t n = rDoc.Read(nDone, static_cast<char*>(pvBuffer), kPiece);
    nDone += n;
    if (!objParser.ParseLastBuffer(static_cast<int>(n), nDone == rDoc.Size())) return false;
  }
  return true;
}

void RunModuleXMLRead(benchmark::State& state, std::size_t nSize) {
  const TGeneratedDocument doc(nSize);
  std::size_t nElements = 0;
  const long nRssBefore = MaxResidentKB();
  for (auto _ : state) {
    if (!ReadWithElementStack(doc, nElements)) state.SkipWithError("the element stack refused the document");
  }
  state.counters["elements"] = static_cast<double>(nElements);
  state.counters["max_rss_growth_KB"] = static_cast<double>(MaxResidentKB() - nRssBefore);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.Size()));
}

void BM_ModuleXMLRead_10MB(benchmark::State& state) { RunModuleXMLRead(state, 10 * kMB); }
BENCHMARK(BM_ModuleXMLRead_10MB)->Unit(benchmark::kMillisecond);

void BM_RawExpat_10MB(benchmark::State& state) {
  const TGeneratedDocument doc(10 * kMB);
  for (auto _ : state) {
    XML_Parser pParser = XML_ParserCreateNS(nullptr, '^');
    bool bOk = true;
    for (std::size_t nDone = 0; bOk && nDone < doc.Size();) {
      void* pvBuffer = XML_GetBuffer(pParser, kPiece);
      const std::size_t n = doc.Read(nDone, static_cast<char*>(pvBuffer), kPiece);
      nDone += n;
      bOk = XML_ParseBuffer(pParser, static_cast<int>(n), nDone == doc.Size()) == XML_STATUS_OK;
    }
    XML_ParserFree(pParser);
    if (!bOk) state.SkipWithError("expat refused the document");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.Size()));
}
BENCHMARK(BM_RawExpat_10MB)->Unit(benchmark::kMillisecond);

// The same read over growing documents: the resident-size growth should stay the same.
void BM_ModuleXMLRead_Growing(benchmark::State& state) {
  RunModuleXMLRead(state, static_cast<std::size_t>(state.range(0)) * kMB);
}
BENCHMARK(BM_ModuleXMLRead_Growing)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
