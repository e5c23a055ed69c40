// Fixtures for the parsers of module script documents: a loaded module whose name space a
// document is read into, and a reader that feeds a document whole or in pieces.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "testsupport/LogCapture.h"
#include "virizorave/objects/CInstTable.h"
#include "virizorave/context/virizorave_library.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CXMLEltParse_DocKeltor.h"
#include "virizorave/testing/XMLParseDriver.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"

namespace zt::test {

class ScriptDocumentTestBase : public NameSpaceTestBase {
 protected:
  void SetUp() override {
    // The element registries are the library's: filled as the library starts, emptied as it ends.
    ASSERT_TRUE(keltor::virizorave::CleanupLibrary());
    ASSERT_TRUE(keltor::virizorave::InitLibrary());
    NameSpaceTestBase::SetUp();
    Describe("t:docs");
    m_objModuleID = Load("t:docs");
    m_pNameSpace = m_objModuleID.GetNameSpace();
    ASSERT_NE(m_pNameSpace, nullptr);
    // Loading processed the module's instance table; documents are read into one still reading,
    // as the script step reads them.
    ASSERT_TRUE(m_pNameSpace->GetInstTable()->ClearTable());
  }
  void TearDown() override {
    m_objModuleID = CModuleID();
    keltor::virizorave::CleanupLibrary();
  }

  // Reads a whole script document into the module; nPiece > 0 feeds it that many bytes at a time.
  bool ReadDocument(std::string_view svText, std::size_t nPiece = 0, bool bSkipObjectInstances = false) {
    CKeltorXMLParser objParser(m_pPool, CXMLEltParse_DocKeltor::Create(m_pNameSpace, bSkipObjectInstances));
    return FeedXMLDocument(objParser, m_pPool, "doc.xml", svText, nPiece ? nPiece : svText.size() + 1);
  }

  CModuleID m_objModuleID;
  CNameSpace* m_pNameSpace = nullptr;
};

}  // namespace zt::test
