// The general XML framework (expat, an element parser per element, attribute maps, text handed on
// as strings) against expat alone with no handlers, both over the same 10 MB document in the same
// 1024-byte pieces that the file reader uses. The framework's cost over raw tokenising is meant to
// stay within a factor of two.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstring>
#include <memory>
#include <string>

#include "ztcommon/CQuillParser.h"
#include "ztcommon/CXMLElementParser.h"

namespace {

constexpr std::size_t kDocumentSize = 10 * 1024 * 1024;
constexpr int kPiece = CQuillParser::kFileBufferSize;

// A content list of the kind the launchers read: many small elements with a few attributes each,
// some text, some nesting.
const std::string& Document() {
  static const std::string s_str = [] {
    std::string str = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<products xmlns=\"urn:keltor:products\">\n";
    for (int i = 0; str.size() < kDocumentSize - 200; ++i) {
      const std::string strId = std::to_string(i);
      str += "  <product id=\"" + strId + "\" name=\"Product " + strId + "\" kind=\"expansion\">\n";
      str += "    <release file=\"releases/r" + strId + ".xml\" version=\"1." + std::to_string(i % 10) + "\"/>\n";
      str += "    <description>Content package " + strId + " &amp; its maps, units and sounds.</description>\n";
      str += "  </product>\n";
    }
    str += "</products>\n";
    return str;
  }();
  return s_str;
}

void BM_QuillParse_10MB(benchmark::State& state) {
  const std::string& strDocument = Document();
  for (auto _ : state) {
    CQuillParser parser(std::make_shared<CXMLEltParse_WellFormed>("", nullptr));
    parser.StartParsing("products.xml");
    bool bOk = true;
    for (std::size_t nDone = 0; bOk && nDone < strDocument.size();) {
      const int nLen = static_cast<int>(std::min<std::size_t>(kPiece, strDocument.size() - nDone));
      void* pvBuffer = parser.GetParseBuffer(kPiece);
      std::memcpy(pvBuffer, strDocument.data() + nDone, static_cast<std::size_t>(nLen));
      nDone += static_cast<std::size_t>(nLen);
      bOk = parser.ParseLastBuffer(nLen, nDone == strDocument.size());
    }
    if (!bOk) state.SkipWithError("the framework refused the document");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strDocument.size()));
}
BENCHMARK(BM_QuillParse_10MB)->Unit(benchmark::kMillisecond);

void BM_RawExpat_10MB(benchmark::State& state) {
  const std::string& strDocument = Document();
  for (auto _ : state) {
    XML_Parser pParser = XML_ParserCreateNS(nullptr, '^');
    bool bOk = true;
    for (std::size_t nDone = 0; bOk && nDone < strDocument.size();) {
      const int nLen = static_cast<int>(std::min<std::size_t>(kPiece, strDocument.size() - nDone));
      void* pvBuffer = XML_GetBuffer(pParser, kPiece);
      std::memcpy(pvBuffer, strDocument.data() + nDone, static_cast<std::size_t>(nLen));
      nDone += static_cast<std::size_t>(nLen);
      bOk = XML_ParseBuffer(pParser, nLen, nDone == strDocument.size()) == XML_STATUS_OK;
    }
    XML_ParserFree(pParser);
    if (!bOk) state.SkipWithError("expat refused the document");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strDocument.size()));
}
BENCHMARK(BM_RawExpat_10MB)->Unit(benchmark::kMillisecond);

}  // namespace
