#include "ztcommon/CQuillParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"
#include "ztcommon/CXMLElementParser.h"

using zt::test::LogCapture;
using zt::test::TempDir;

namespace {

// How the recording parsers of one document behave, and what they saw, as one text:
// "<name k=v ...>" for a start, the text pieces as they come, "</name>" for an end.
struct Script {
  std::string strTrace;
  std::string strRejectChildOf = "-";  // this element refuses its children (the base's default)
  std::string strFailStart;
  std::string strFailEnd;
  std::string strFailText;
  std::vector<std::string> vecSeen;  // file name, base dir, line and column at each start
};

class CRecorder : public CXMLElementParser {
 public:
  CRecorder(const CZTString& strName, std::shared_ptr<CXMLElementParser> spParent, Script& rScript)
      : CXMLElementParser(strName, std::move(spParent)), m_rScript(rScript) {}

  bool HandleStart(const CXMLAttributeMap& mapAttributes) override {
    m_rScript.strTrace += "<" + GetEltName().ToStd();
    for (const auto& [strName, strValue] : mapAttributes)
      m_rScript.strTrace += " " + strName.ToStd() + "=" + strValue.ToStd();
    m_rScript.strTrace += ">";
    m_rScript.vecSeen.push_back(GetFilename().ToStd() + "|" + GetBaseDir().ToStd() + "|" +
                                std::to_string(GetQuillParser()->GetCurLineNumber()) + ":" +
                                std::to_string(GetQuillParser()->GetCurColumnNumber()));
    return GetEltName().ToStd() != m_rScript.strFailStart;
  }
  bool HandleEnd() override {
    m_rScript.strTrace += "</" + GetEltName().ToStd() + ">";
    return GetEltName().ToStd() != m_rScript.strFailEnd;
  }
  bool HandleCharData(const CZTString& rStrCharData) override {
    m_rScript.strTrace += rStrCharData.ToStd();
    return GetEltName().ToStd() != m_rScript.strFailText;
  }
  std::shared_ptr<CXMLElementParser> HandleChildElement(const CZTString& strChildName) override {
    if (GetEltName().ToStd() == m_rScript.strRejectChildOf) return CXMLElementParser::HandleChildElement(strChildName);
    return std::make_shared<CRecorder>(strChildName, shared_from_this(), m_rScript);
  }

 private:
  Script& m_rScript;
};

std::shared_ptr<CRecorder> DocumentRecorder(Script& rScript) {
  return std::make_shared<CRecorder>("", nullptr, rScript);
}

std::string WriteFile(const TempDir& dir, const char* szName, const std::string& strBytes) {
  const std::string strPath = (dir / szName).string();
  std::ofstream(strPath, std::ios::binary) << strBytes;
  return strPath;
}

// A well-formed document of exactly nSize bytes: a root element around filler text.
std::string DocumentOfSize(std::size_t nSize) {
  std::string strFiller;
  for (std::size_t i = 0; strFiller.size() + 7 < nSize; ++i) strFiller += static_cast<char>('a' + i % 26);
  return "<r>" + strFiller + "</r>";
}

}  // namespace

TEST(CXMLElementParser, GetSingleAttributePicksOneOfExclusiveAttributes) {
  const std::vector<CZTString> vecFileNameOrNone{"file", "name", ""};
  const std::vector<CZTString> vecFileOrName{"file", "name"};
  const struct {
    const char* szCase;
    CXMLAttributeMap mapAttributes;
    std::vector<CZTString> vecCandidates;
    int32_t nIndex;
    const char* szValue;
    const char* szLog;  // empty: nothing logged
  } cases[] = {
      {"only name", {{"name", "n1"}, {"other", "x"}}, vecFileNameOrNone, 1, "n1", ""},
      {"only file", {{"file", "f.xml"}}, vecFileNameOrNone, 0, "f.xml", ""},
      {"none, which the blank allows", {{"other", "x"}}, vecFileNameOrNone, 2, "", ""},
      {"an empty value counts as present", {{"file", ""}}, vecFileNameOrNone, 0, "", ""},
      {"both", {{"file", "f.xml"}, {"name", "n1"}}, vecFileNameOrNone, -1, "",
       "<release> requires only one of the following attributes: file, name, "},
      {"none, without a blank", {}, vecFileOrName, -1, "",
       "<release> requires one of the following attributes: file, name"},
      {"two blanks", {}, {"", "file", ""}, -1, "",
       "Handed in list with more than one blank attribute for element <release>"},
      {"no candidates", {{"file", "f"}}, {}, -1, "", "<release> requires one of the following attributes: "},
  };
  Script script;
  const CRecorder parser("release", DocumentRecorder(script), script);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    LogCapture capture;
    const auto [nIndex, strValue] = parser.GetSingleAttribute(c.mapAttributes, c.vecCandidates);
    EXPECT_EQ(nIndex, c.nIndex);
    EXPECT_EQ(strValue, c.szValue);
    const auto vecRecords = capture.Records();
    if (*c.szLog == '\0') {
      EXPECT_TRUE(vecRecords.empty());
      continue;
    }
    ASSERT_EQ(vecRecords.size(), 1u);
    EXPECT_EQ(vecRecords[0].strText, c.szLog);
    EXPECT_EQ(vecRecords[0].strSource, "Quill XML System");
    EXPECT_EQ(vecRecords[0].nLevel, 1);
    EXPECT_EQ(vecRecords[0].strFunction, "CXMLElementParser::GetSingleAttribute");
  }
}

TEST(CQuillParser, ElementParsersSeeTheDocumentInOrderWithLocalNames) {
  TempDir dir;
  const std::string strPath = WriteFile(dir, "doc.xml",
                                        "<?xml version=\"1.0\"?>\n"
                                        "<r xmlns=\"urn:x\" xmlns:p=\"urn:p\" p:k=\"1\" k=\"2\">\n"
                                        "  <c>te&amp;xt</c><p:d/>\n"
                                        "</r>\n");
  Script script;
  LogCapture capture;
  CQuillParser parser(DocumentRecorder(script));
  ASSERT_TRUE(parser.ParseFile(strPath));
  EXPECT_EQ(script.strTrace, "<r k=2 urn:p^k=1>\n  <c>te&xt</c><d></d>\n</r>");
  const std::string strAt = strPath + "|" + dir.Path().string() + "|";
  EXPECT_EQ(script.vecSeen, (std::vector<std::string>{strAt + "2:0", strAt + "3:2", strAt + "3:18"}));
  EXPECT_TRUE(capture.Records().empty());
}

TEST(CQuillParser, FilesGoInWholeBuffersWithTheLastOneFinal) {
  TempDir dir;
  for (const std::size_t nSize : {8u, 1023u, 1024u, 1025u, 2048u, 2049u, 5000u}) {
    SCOPED_TRACE(nSize);
    const std::string strDocument = DocumentOfSize(nSize);
    ASSERT_EQ(strDocument.size(), nSize);
    const std::string strPath = WriteFile(dir, "sized.xml", strDocument);
    Script script;
    LogCapture capture;
    CQuillParser parser(DocumentRecorder(script));
    EXPECT_TRUE(parser.ParseFile(strPath));
    EXPECT_EQ(script.strTrace, strDocument);  // every byte reached expat, none twice
    EXPECT_TRUE(capture.Texts().empty());     // no short read reported, no empty buffer handed on
    // Only a final buffer finishes the document.
    EXPECT_FALSE(parser.StartParsing("again"));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"!m_bHasParsed is false"});
  }
}

TEST(CQuillParser, AnEmptyFileFails) {
  TempDir dir;
  const std::string strPath = WriteFile(dir, "empty.xml", "");
  Script script;
  LogCapture capture;
  CQuillParser parser(DocumentRecorder(script));
  EXPECT_FALSE(parser.ParseFile(strPath));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "CStream::Read found premature end of file trying to read 1024 bytes.",
                                 "nLen > 0 is false",
                                 "Call ParseLastBuffer(nBytesRead, bFinished) failed",
                             }));
  EXPECT_EQ(capture.Records().at(2).strSource, "Verification");
  EXPECT_EQ(capture.Records().at(2).strFunction, "CQuillParser::ParseFile");
  EXPECT_TRUE(script.strTrace.empty());
}

TEST(CQuillParser, AMissingFileIsLoggedAndLeavesTheParserUseless) {
  TempDir dir;
  const std::string strPath = (dir / "missing.xml").string();
  Script script;
  LogCapture capture;
  CQuillParser parser(DocumentRecorder(script));
  EXPECT_FALSE(parser.ParseFile(strPath));
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strText, "Failed to open file " + strPath);
  EXPECT_EQ(capture.Records()[0].strSource, "Quill XML System");
  EXPECT_EQ(capture.Records()[0].nLevel, 1);
  EXPECT_FALSE(parser.ParseFile(WriteFile(dir, "good.xml", "<r/>")));
  EXPECT_EQ(capture.Texts().at(1), "!m_bIsParsing is false");
  EXPECT_EQ(capture.Texts().at(2), "Call StartParsing(rStrFilename) failed");
}

TEST(CQuillParser, AMalformedDocumentIsReportedWithPositionAndExpatsError) {
  TempDir dir;
  const struct {
    const char* szDocument;
    const char* szLogTail;  // after the file name
  } cases[] = {
      {"<a><b></a>", "(1:8) - 7 - mismatched tag"},
      {"<a>\n  <b x='1' x='2'/></a>", "(2:11) - 8 - duplicate attribute"},
      {"<a>", "(1:3) - 3 - no element found"},
      {"<p:a/>", "(1:0) - 27 - unbound prefix"},
      {"text", "(1:0) - 2 - syntax error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szDocument);
    const std::string strPath = WriteFile(dir, "bad.xml", c.szDocument);
    LogCapture capture;
    CQuillParser parser(std::make_shared<CXMLEltParse_WellFormed>("", nullptr));
    EXPECT_FALSE(parser.ParseFile(strPath));
    ASSERT_EQ(capture.Records().size(), 2u);
    EXPECT_EQ(capture.Records()[0].strText, strPath + c.szLogTail);
    EXPECT_EQ(capture.Records()[0].strSource, "Quill XML System");
    EXPECT_EQ(capture.Records()[0].nLevel, 1);
    EXPECT_EQ(capture.Records()[1].strText, "Call ParseLastBuffer(nBytesRead, bFinished) failed");
  }
}

TEST(CQuillParser, TheWellFormedCheckAcceptsAnyWellFormedDocument) {
  TempDir dir;
  std::string strLarge = "<?xml version='1.0' encoding='UTF-8'?>\n<!-- c --><COLLADA xmlns='urn:c' version='1.4'>";
  for (int i = 0; i < 300; ++i) strLarge += "<node id='n" + std::to_string(i) + "'><![CDATA[<x>]]>&#233;\xc3\xa9</node>";
  strLarge += "</COLLADA>";
  for (const std::string& strDocument : {std::string("<a/>"), std::string("<a><b><c>t</c></b><b/></a>"), strLarge}) {
    LogCapture capture;
    CQuillParser parser(std::make_shared<CXMLEltParse_WellFormed>("", nullptr));
    EXPECT_TRUE(parser.ParseFile(WriteFile(dir, "ok.xml", strDocument)));
    EXPECT_TRUE(capture.Texts().empty());
  }

  LogCapture capture;
  EXPECT_EQ(CXMLEltParse_WellFormed::Create("a", nullptr), nullptr);
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strText, "Handed in NULL parent parser.");
  EXPECT_EQ(capture.Records()[0].strSource, "Quill XML System");
}

TEST(CQuillParser, AFailingElementParserStopsTheDocument) {
  TempDir dir;
  const std::string strPath = WriteFile(dir, "doc.xml", "<a>x<b>y</b><c/>z</a>");
  // Expat names the place just after the token whose handler refused.
  const std::string strAborted = strPath + "(1:7) - 35 - parsing aborted";
  const std::string strCallFailed = "Call ParseLastBuffer(nBytesRead, bFinished) failed";
  const struct {
    const char* szCase;
    Script script;
    std::string strTrace;  // what the parsers saw before the stop
    std::vector<std::string> vecLog;
  } cases[] = {
      {"top level rejects", {.strRejectChildOf = ""}, "",
       {"<> does not support child elements.", "<a> is not valid at the top level of a document.",
        strPath + "(1:3) - 35 - parsing aborted", strCallFailed}},
      {"a rejects its children", {.strRejectChildOf = "a"}, "<a>x",
       {"<a> does not support child elements.", "<b> is not valid inside of <a>.", strAborted, strCallFailed}},
      {"start fails", {.strFailStart = "b"}, "<a>x<b>",
       {"Child element <b> failed to handle attributes.", strAborted, strCallFailed}},
      {"end fails", {.strFailEnd = "b"}, "<a>x<b>y</b>",
       {"Failed to handle end of <b>", strPath + "(1:12) - 35 - parsing aborted", strCallFailed}},
      {"text fails", {.strFailText = "b"}, "<a>x<b>y",
       {"Call m_spCurEltParser->HandleCharData(rStrCharData) failed", strPath + "(1:8) - 35 - parsing aborted",
        strCallFailed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    Script script = c.script;
    LogCapture capture;
    CQuillParser parser(DocumentRecorder(script));
    EXPECT_FALSE(parser.ParseFile(strPath));
    EXPECT_EQ(script.strTrace, c.strTrace);
    EXPECT_EQ(capture.Texts(), c.vecLog);
  }
}

TEST(CQuillParser, ThePushInterfaceChecksItsState) {
  LogCapture capture;
  CQuillParser parser(std::make_shared<CXMLEltParse_WellFormed>("", nullptr));
  EXPECT_TRUE(parser.IsValid());
  EXPECT_EQ(parser.GetParseBuffer(16), nullptr);
  ASSERT_TRUE(parser.StartParsing("clip"));
  EXPECT_FALSE(parser.StartParsing("clip"));
  EXPECT_EQ(parser.GetParseBuffer(0), nullptr);
  EXPECT_FALSE(parser.ParseLastBuffer(0, true));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"m_bIsParsing is false", "!m_bIsParsing is false",
                                                       "nBufferSize > 0 is false", "nLen > 0 is false"}));
  capture.Clear();

  // One byte at a time, the last byte marked final.
  const std::string strDocument = "<a><b k='v'>text</b></a>";
  for (std::size_t i = 0; i < strDocument.size(); ++i) {
    auto* pBuffer = static_cast<char*>(parser.GetParseBuffer(1));
    ASSERT_NE(pBuffer, nullptr);
    pBuffer[0] = strDocument[i];
    ASSERT_TRUE(parser.ParseLastBuffer(1, i + 1 == strDocument.size()));
  }
  EXPECT_FALSE(parser.StartParsing("again"));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"!m_bHasParsed is false"});
}

TEST(CQuillParser, DeeplyNestedDocumentsAreReleasedWithoutDeepRecursion) {
  // Far deeper than a stack of destructor calls could take, left open so that the whole chain of
  // element parsers is still held when the parser goes.
  constexpr int kDepth = 400000;
  std::string strDocument;
  strDocument.reserve(kDepth * 3);
  for (int i = 0; i < kDepth; ++i) strDocument += "<a>";
  TempDir dir;
  LogCapture capture;
  {
    CQuillParser parser(std::make_shared<CXMLEltParse_WellFormed>("", nullptr));
    EXPECT_FALSE(parser.ParseFile(WriteFile(dir, "deep.xml", strDocument)));
  }
  EXPECT_EQ(capture.Texts().at(0), (dir / "deep.xml").string() + "(1:1200000) - 3 - no element found");
}
