// The engine's document parser and its stack of element parsers: what each refusal logs, that a
// document gives the same answer however its bytes are split, that empty and deeply nested
// documents are handled, and the attribute matchers.
#include "virizorave/modules/CKeltorXMLParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"
#include "virizorave/modules/CKeltorXMLEltParse_WellFormed.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CXMLEltParse_DocKeltor.h"
#include "virizorave/modules/CXMLEltParse_DocKeltorObjects.h"
#include "virizorave/modules/CXMLEltParse_keltor.h"
#include "virizorave/testing/XMLParseDriver.h"
#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

using Texts = std::vector<std::string>;

// Records what reaches it, and answers children by a table: "skip" consumes a subtree, "leaf"
// refuses children, anything else is refused.
class TXMLRecorderElt : public CXMLEltParse {
 public:
  TXMLRecorderElt(const char* szName, std::shared_ptr<CXMLEltParse> spParent, Texts* pLog)
      : CXMLEltParse(szName, std::move(spParent)), m_pLog(pLog) {}
  bool HandleStart(const char** arrAttributes) override {
    std::string str = "start " + GetEltName().ToStd();
    for (; HasMoreAttributes(arrAttributes); arrAttributes += 2)
      str += std::string(" ") + arrAttributes[0] + "=" + arrAttributes[1];
    m_pLog->push_back(str);
    return GetEltName() != "badstart";
  }
  bool HandleEnd() override {
    m_pLog->push_back("end " + GetEltName().ToStd() + (m_strText.empty() ? "" : " text=" + m_strText));
    return GetEltName() != "badend";
  }
  bool HandleCharData(const char* arrData, int nLength) override {
    m_strText.append(arrData, static_cast<std::size_t>(nLength));
    return true;
  }
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override {
    const std::string strName(szName);
    if (strName == "skip") return CKeltorXMLEltParse_WellFormed::Create(shared_from_this(), szName);
    if (strName == "leaf" || strName == "proto") return std::make_shared<CXMLEltParse>(szName, shared_from_this());
    if (strName == "refused") return nullptr;
    return std::make_shared<TXMLRecorderElt>(szName, shared_from_this(), m_pLog);
  }

 private:
  Texts* m_pLog;
  std::string m_strText;
};

class XMLParserTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }

  // Parses with a recorder as the document parser; the answer for every piece size must agree.
  bool Parse(const std::string& strText, std::size_t nPiece) {
    m_vecEvents.clear();
    auto spDoc = std::make_shared<TXMLRecorderElt>("", nullptr, &m_vecEvents);
    CKeltorXMLParser objParser(m_pPool, spDoc);
    return FeedXMLDocument(objParser, m_pPool, "doc.xml", strText, nPiece);
  }

  Texts m_vecEvents;
};

// Records reduced to their texts, with the log source and level checked on the way.
Texts VirizoraveErrors(const LogCapture& capture) {
  Texts vec;
  for (const LogRecord& r : capture.Records()) {
    EXPECT_EQ(r.nLevel, 1) << r.strText;
    vec.push_back(r.strSource + ": " + r.strText);
  }
  return vec;
}

TEST_F(XMLParserTest, AForeignRootIsRefusedAndAbortsTheDocumentHoweverItIsFed) {
  CNameSpace objNameSpace(m_pPool, 0, "t:n");
  const std::string strDoc = "<?xml version=\"1.0\"?>\n<foo a=\"1\"><bar/></foo>";
  for (std::size_t nPiece : {strDoc.size(), std::size_t{1}, std::size_t{7}}) {
    SCOPED_TRACE(nPiece);
    LogCapture capture;
    CKeltorXMLParser objParser(m_pPool, CXMLEltParse_DocKeltor::Create(&objNameSpace, false));
    EXPECT_FALSE(FeedXMLDocument(objParser, m_pPool, "scripts.xml", strDoc, nPiece));
    EXPECT_EQ(VirizoraveErrors(capture), (Texts{"Virizorave: <foo> is not a valid top level element",
                                                "Virizorave: <foo> is not valid at the top level of a document.",
                                                "Virizorave: scripts.xml(2:11) - 35 - parsing aborted"}));
    EXPECT_EQ(capture.Records()[0].strFunction, "CXMLEltParse_DocKeltor::HandleChildElement");
    EXPECT_EQ(capture.Records()[1].strFunction, "CKeltorXMLParser::PushElement");
    EXPECT_EQ(capture.Records()[2].strFunction, "CKeltorXMLParser::ParseLastBuffer");
  }
}

TEST_F(XMLParserTest, AChildOfAnElementWithoutChildrenIsRefusedInsideIt) {
  LogCapture capture;
  EXPECT_FALSE(Parse("<keltor><proto><property/></proto></keltor>", 4096));
  EXPECT_EQ(VirizoraveErrors(capture), (Texts{"Virizorave: <proto> does not support child elements.",
                                              "Virizorave: <property> is not valid inside of <proto>.",
                                              "Virizorave: doc.xml(1:26) - 35 - parsing aborted"}));
  EXPECT_EQ(capture.Records()[0].strFunction, "CKeltorXMLEltParser::HandleChildElement");
}

TEST_F(XMLParserTest, EveryRefusalOfTheStackStopsTheDocumentWithItsOwnLine) {
  struct Case {
    const char* szDoc;
    const char* szLine;
  };
  const Case cases[] = {
      {"<r><refused/></r>", "<refused> is not valid inside of <r>."},
      {"<r><badstart/></r>", "Child element <badstart> failed to handle attributes."},
      {"<r><badend/></r>", "Failed to handle end of <badend>"},
      {"<r><a></b></r>", "doc.xml(1:8) - 7 - mismatched tag"},
      {"", "doc.xml(1:0) - 3 - no element found"},
      {"   \n", "doc.xml(2:0) - 3 - no element found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szDoc);
    for (std::size_t nPiece : {std::size_t{4096}, std::size_t{1}}) {
      LogCapture capture;
      EXPECT_FALSE(Parse(c.szDoc, nPiece));
      EXPECT_TRUE(capture.Contains(c.szLine)) << ::testing::PrintToString(capture.Texts());
    }
  }
}

TEST_F(XMLParserTest, ElementsTextAndAttributesArriveInOrderWhateverThePieceSize) {
  const std::string strDoc =
      "<?xml version=\"1.0\"?>\n<k:r xmlns:k=\"urn:x\" a=\"1\">lead <c b=\"2\" d=\"\">x&amp;y</c>"
      "<skip q=\"1\"><deep><deeper>t</deeper></deep></skip><leaf/>tail</k:r>\n";
  ASSERT_TRUE(Parse(strDoc, 4096));
  const Texts whole = m_vecEvents;
  EXPECT_EQ(whole, (Texts{"start r a=1", "start c b=2 d=", "end c text=x&y", "end r text=lead tail"}));
  for (std::size_t nPiece = 1; nPiece < 24; ++nPiece) {
    LogCapture capture;
    ASSERT_TRUE(Parse(strDoc, nPiece)) << nPiece;
    EXPECT_EQ(m_vecEvents, whole) << nPiece;
    EXPECT_TRUE(capture.Texts().empty());
  }
}

TEST_F(XMLParserTest, AParserReadsOneDocumentOnly) {
  auto spDoc = std::make_shared<TXMLRecorderElt>("", nullptr, &m_vecEvents);
  CKeltorXMLParser objParser(m_pPool, spDoc);
  ASSERT_TRUE(FeedXMLDocument(objParser, m_pPool, "a.xml", "<r/>", 10));
  LogCapture capture;
  EXPECT_FALSE(objParser.StartParsing(m_pPool->GetString("b.xml").get()));
  EXPECT_EQ(capture.Texts(), Texts{"!m_bHasParsed is false"});
}

TEST_F(XMLParserTest, FilesAreReadWholeAndAnEmptyFileIsNoDocument) {
  TempDir dir;
  std::ofstream(dir / "doc.xml") << "<r><c>" << std::string(5000, 'x') << "</c></r>";
  std::ofstream(dir / "empty.xml").close();
  {
    auto spDoc = std::make_shared<TXMLRecorderElt>("", nullptr, &m_vecEvents);
    CKeltorXMLParser objParser(m_pPool, spDoc);
    ASSERT_TRUE(objParser.ParseFile(m_pPool->GetString((dir / "doc.xml").c_str()).get()));
    EXPECT_EQ(m_vecEvents.size(), 4u);
    EXPECT_EQ(m_vecEvents[2].size(), std::string("end c text=").size() + 5000);
    EXPECT_STREQ(objParser.GetBaseDir()->CStr(), dir.Path().c_str());
  }
  auto spDoc = std::make_shared<TXMLRecorderElt>("", nullptr, &m_vecEvents);
  CKeltorXMLParser objParser(m_pPool, spDoc);
  LogCapture capture;
  m_vecEvents.clear();
  EXPECT_FALSE(objParser.ParseFile(m_pPool->GetString((dir / "empty.xml").c_str()).get()));
  EXPECT_TRUE(m_vecEvents.empty());
  EXPECT_TRUE(capture.Contains((dir / "empty.xml").string() + "(1:0) - 3 - no element found"));
}

TEST_F(XMLParserTest, ADeepChainLeftOpenByAFailureIsLetGoWithoutRecursion) {
  constexpr int kDepth = 100000;
  std::string strDoc = "<r><skip>";
  for (int i = 0; i < kDepth; ++i) strDoc += "<a>";
  std::weak_ptr<CXMLEltParse> wpDoc;
  {
    auto spDoc = std::make_shared<TXMLRecorderElt>("", nullptr, &m_vecEvents);
    wpDoc = spDoc;
    LogCapture capture;
    CKeltorXMLParser objParser(m_pPool, spDoc);
    spDoc.reset();  // the parser's chain is now the only holder of every element parser
    EXPECT_FALSE(FeedXMLDocument(objParser, m_pPool, "deep.xml", strDoc, 1 << 16));
    EXPECT_TRUE(capture.Contains("deep.xml(1:" + std::to_string(strDoc.size()) + ") - 3 - no element found"));
  }
  EXPECT_TRUE(wpDoc.expired());
}

// ---- attribute matchers ----

class TXMLMatcherElt : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;
};

TEST_F(XMLParserTest, MatchersCompareExactlyAndOnlyTrueSetsAFlag) {
  auto spElt = std::make_shared<TXMLMatcherElt>("import", nullptr);
  CKeltorXMLParser objParser(m_pPool, spElt);
  spElt->SetXMLParser(&objParser);
  const char* arrAttr[] = {"default", "TRUE", "as", "", "Default", "true", nullptr};

  LogCapture capture;
  bool bFlag = true;
  EXPECT_TRUE(spElt->MatchAttr_BoolDefaultFalse(arrAttr, "default", bFlag));
  EXPECT_FALSE(bFlag);
  EXPECT_EQ(capture.Texts(),
            Texts{"<import> had invalid value 'TRUE' for attribute 'default'.  'true' is the only valid value."});
  EXPECT_FALSE(spElt->MatchAttr_BoolDefaultFalse(arrAttr + 4, "default", bFlag));  // names match exactly
  EXPECT_TRUE(spElt->MatchAttr_BoolDefaultFalse(arrAttr + 4, "Default", bFlag));
  EXPECT_TRUE(bFlag);

  KeltorPtr<CKVString> lvAlias;
  EXPECT_TRUE(spElt->MatchAttr_String(arrAttr + 2, "as", lvAlias));
  ASSERT_NE(lvAlias, nullptr);  // an empty value is an empty string, not a missing one
  EXPECT_EQ(lvAlias->GetLength(), 0);
  EXPECT_TRUE(CXMLEltParse::MatchAttrValue(arrAttr, "TRUE"));
  EXPECT_FALSE(CXMLEltParse::MatchAttrValue(arrAttr, "true"));

  capture.Clear();
  EXPECT_FALSE(CXMLEltParse::MatchAttr(arrAttr + 6, "default"));
  EXPECT_EQ(capture.Texts(), Texts{"HasMoreAttributes(arrAttr) is false"});
}

}  // namespace
}  // namespace zt::test

namespace zt::test {
namespace {

// ---- document roots ----

std::shared_ptr<CXMLEltParse> MakeWellFormedObjectsRoot(CKeltorValue*, std::shared_ptr<CXMLEltParse> spParent,
                                                        CNameSpace*) {
  return CKeltorXMLEltParse_WellFormed::Create(std::move(spParent), "keltor");
}

TEST_F(XMLParserTest, ASavedObjectsDocumentMustHaveTheRootKeltor) {
  CNameSpace objNameSpace(m_pPool, 0, "t:n");
  KeltorPtr<CKeltorValue> lvObjects = m_pPool->GetString("stands in for the result container");
  LogCapture capture;
  EXPECT_EQ(CXMLEltParse_DocKeltorObjects::Create(&objNameSpace, nullptr), nullptr);
  EXPECT_EQ(CXMLEltParse_DocKeltorObjects::Create(nullptr, lvObjects), nullptr);
  EXPECT_EQ(capture.Texts(), (Texts{"Handed in NULL spVecObjects", "Handed in NULL pNameSpace"}));

  capture.Clear();
  CKeltorXMLParser objForeign(m_pPool, CXMLEltParse_DocKeltorObjects::Create(&objNameSpace, lvObjects));
  EXPECT_FALSE(FeedXMLDocument(objForeign, m_pPool, "saved.xml", "<objects/>", 64));
  EXPECT_EQ(VirizoraveErrors(capture), (Texts{"Virizorave: <objects> is not a valid top level element",
                                              "Virizorave: <objects> is not valid at the top level of a document.",
                                              "Virizorave: saved.xml(1:10) - 35 - parsing aborted"}));

  CXMLEltParse_DocKeltorObjects::SetRootParserFactory(&MakeWellFormedObjectsRoot);
  capture.Clear();
  CKeltorXMLParser objParser(m_pPool, CXMLEltParse_DocKeltorObjects::Create(&objNameSpace, lvObjects));
  EXPECT_TRUE(
      FeedXMLDocument(objParser, m_pPool, "saved.xml", " \n <keltor><object a=\"1\">x<p/></object></keltor>\n", 5));
  EXPECT_TRUE(capture.Texts().empty());
  CXMLEltParse_DocKeltorObjects::SetRootParserFactory(nullptr);
}

TEST_F(XMLParserTest, AScriptDocumentRootCarriesTheSkipSwitchToItsParser) {
  CNameSpace objNameSpace(m_pPool, 0, "t:n");
  auto spDoc = CXMLEltParse_DocKeltor::Create(&objNameSpace, true);
  std::shared_ptr<CXMLEltParse> spRoot = spDoc->HandleChildElement("keltor");
  auto spKeltor = std::dynamic_pointer_cast<CXMLEltParse_keltor>(spRoot);
  ASSERT_NE(spKeltor, nullptr);
  EXPECT_TRUE(spKeltor->GetSkipObjectInstances());
  EXPECT_EQ(spKeltor->GetEltName(), "keltor");
  EXPECT_EQ(spKeltor->GetParent(), spDoc);
  LogCapture capture;
  EXPECT_EQ(CXMLEltParse_DocKeltor::Create(nullptr, false), nullptr);
  EXPECT_EQ(capture.Texts(), Texts{"Handed in NULL pNameSpace"});
}

}  // namespace
}  // namespace zt::test
