// Fixtures for the parsers of module script documents: a loaded module whose name space a
// document is read into, and a reader that feeds a document whole or in pieces.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "testsupport/LogCapture.h"
#include "virizorave/context/virizorave_library.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CTemplateTable.h"
#include "virizorave/modules/CXMLEltParse_DocKeltor.h"
#include "virizorave/objects/CInstTable.h"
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
    // Loading closed the instantiation and template tables; documents read afterwards need them
    // reading again.
    ASSERT_TRUE(m_pNameSpace->GetInstTable()->ClearTable());
    ASSERT_TRUE(m_pNameSpace->GetTemplateTable()->ClearTable());
  }
  void TearDown() override {
    m_objModuleID = CModuleID();
    // Later pools in this process read modules through the registries again.
    keltor::virizorave::CleanupLibrary();
    keltor::virizorave::InitLibrary();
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
