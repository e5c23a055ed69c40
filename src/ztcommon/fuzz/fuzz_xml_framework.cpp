// XML files that are not module content (content lists, saves, map data) are outside input. Whatever
// the bytes, the XML framework must answer or refuse without crashing, and the answer must not
// depend on how the bytes were cut into buffers: a document accepted whole is accepted in pieces
// of any sizes and through the file reader's 1024-byte reads, with the same elements, attributes
// and text reaching the element parsers, and one refused whole is refused however it is cut.
//
// Input: two bytes that choose the piece sizes, then the document.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ztcommon/CQuillParser.h"
#include "ztcommon/CXMLElementParser.h"

namespace {

class CRecorder : public CXMLElementParser {
 public:
  CRecorder(const CZTString& strName, std::shared_ptr<CXMLElementParser> spParent, std::string& rTrace)
      : CXMLElementParser(strName, std::move(spParent)), m_rTrace(rTrace) {}

  bool HandleStart(const CXMLAttributeMap& mapAttributes) override {
    m_rTrace += '<';
    m_rTrace += GetEltName();
    for (const auto& [strName, strValue] : mapAttributes) {
      m_rTrace += ' ';
      m_rTrace += strName;
      m_rTrace += '=';
      m_rTrace += strValue;
    }
    m_rTrace += '>';
    return true;
  }
  bool HandleEnd() override {
    m_rTrace += "</>";
    return true;
  }
  bool HandleCharData(const CZTString& rStrCharData) override {
    m_rTrace += rStrCharData;
    return true;
  }
  std::shared_ptr<CXMLElementParser> HandleChildElement(const CZTString& strChildName) override {
    return std::make_shared<CRecorder>(strChildName, shared_from_this(), m_rTrace);
  }

 private:
  std::string& m_rTrace;
};

struct Outcome {
  bool bParsed = false;
  std::string strTrace;
  int nLine = 0;
  int nColumn = 0;

  bool operator==(const Outcome& other) const {
    // An accepted document gave the element parsers the same elements, attributes and text. For a
    // refused one only the refusal must agree: expat names the place of some errors (junk after
    // the document element, for one) where its buffer happened to end, and what the element
    // parsers had seen before the error depends on how far that buffer reached.
    return bParsed == other.bParsed && (!bParsed || strTrace == other.strTrace);
  }
};

// Pieces of 1 to 256 bytes, their sizes drawn from the plan; the last one is final.
Outcome ParsePieces(const uint8_t* pDoc, std::size_t nDoc, uint16_t uPlan) {
  Outcome outcome;
  CQuillParser parser(std::make_shared<CRecorder>("", nullptr, outcome.strTrace));
  if (!parser.StartParsing("fuzz")) __builtin_trap();
  uint32_t uState = uPlan * 2654435761u + 1;
  outcome.bParsed = true;
  for (std::size_t nDone = 0; nDone < nDoc && outcome.bParsed;) {
    uState = uState * 1103515245u + 12345u;
    const std::size_t nPiece = uPlan == 0 ? nDoc : std::min<std::size_t>(nDoc - nDone, 1 + (uState >> 16) % 256);
    void* pvBuffer = parser.GetParseBuffer(static_cast<int>(nPiece));
    if (!pvBuffer) __builtin_trap();
    std::memcpy(pvBuffer, pDoc + nDone, nPiece);
    nDone += nPiece;
    outcome.bParsed = parser.ParseLastBuffer(static_cast<int>(nPiece), nDone == nDoc);
  }
  outcome.nLine = parser.GetCurLineNumber();
  outcome.nColumn = parser.GetCurColumnNumber();
  return outcome;
}

const std::string& ScratchFile() {
  struct Scratch {
    Scratch()
        : strFile((std::filesystem::temp_directory_path() /
                   ("fuzz_xml_framework_" + std::to_string(getpid()) + ".xml"))
                      .string()) {}
    ~Scratch() { std::remove(strFile.c_str()); }
    std::string strFile;
  };
  static const Scratch s_scratch;
  return s_scratch.strFile;
}

Outcome ParseAsFile(const uint8_t* pDoc, std::size_t nDoc) {
  std::FILE* pOut = std::fopen(ScratchFile().c_str(), "wb");
  if (!pOut) __builtin_trap();
  if (std::fwrite(pDoc, 1, nDoc, pOut) != nDoc) __builtin_trap();
  std::fclose(pOut);
  Outcome outcome;
  CQuillParser parser(std::make_shared<CRecorder>("", nullptr, outcome.strTrace));
  outcome.bParsed = parser.ParseFile(ScratchFile());
  outcome.nLine = parser.GetCurLineNumber();
  outcome.nColumn = parser.GetCurColumnNumber();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize < 3) return 0;  // an empty document fails before expat sees it
  const auto uPlan = static_cast<uint16_t>(pData[0] | pData[1] << 8);
  const uint8_t* pDoc = pData + 2;
  const std::size_t nDoc = nSize - 2;

  const Outcome whole = ParsePieces(pDoc, nDoc, 0);
  if (!(ParsePieces(pDoc, nDoc, uPlan | 1) == whole)) __builtin_trap();
  if (!(ParseAsFile(pDoc, nDoc) == whole)) __builtin_trap();

  // The well-formedness check agrees with the reader that records everything.
  CQuillParser wellFormed(std::make_shared<CXMLEltParse_WellFormed>("", nullptr));
  if (!wellFormed.StartParsing("fuzz")) __builtin_trap();
  void* pvBuffer = wellFormed.GetParseBuffer(static_cast<int>(nDoc));
  if (!pvBuffer) __builtin_trap();
  std::memcpy(pvBuffer, pDoc, nDoc);
  if (wellFormed.ParseLastBuffer(static_cast<int>(nDoc), true) != whole.bParsed) __builtin_trap();
  return 0;
}
