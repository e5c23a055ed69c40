// Script documents come from module folders anyone can edit: whatever their bytes, reading one
// into a module must answer, never crash, keep memory bounded, give the same answer however the
// bytes are split into pieces, and, when it refuses the document, name the file, the line and the
// column where it stopped. The first byte picks the piece size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <string_view>

#include "testsupport/LogCapture.h"
#include "virizorave/context/virizorave_library.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CTemplateTable.h"
#include "virizorave/modules/CXMLEltParse_DocKeltor.h"
#include "virizorave/objects/CInstTable.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/testing/XMLParseDriver.h"

namespace {

constexpr const char* kModuleName = "t:fuzzdoc";

struct TDocResult {
  bool bParsed;
  std::size_t nTemplates;
  bool operator==(const TDocResult&) const = default;
};

CKeltorPool* Pool() {
  // One pool and one set of element registries for every input, cleaned up at exit before the
  // leak check.
  static zt::test::PoolFixture s_pool(zt::test::PoolFixture::OnFailure::Abort);
  if (!s_pool.Get()) {
    if (!keltor::virizorave::InitLibrary()) __builtin_trap();
    if (!s_pool.Start()) __builtin_trap();
    CModuleRef objRef;
    CModuleRef::FromString(s_pool.Get(), kModuleName, objRef);
    s_pool.Get()->GetModuleManager()->AddKnownModule(std::make_shared<CModuleDesc>(objRef, CZTString("/modules")));
  }
  return s_pool.Get();
}

bool NamesWhereItStopped(const zt::test::LogCapture& rCapture) {
  static const std::regex s_rxPosition(R"(^doc\.xml\(\d+:\d+\) - )");
  for (const std::string& strText : rCapture.Texts())
    if (std::regex_search(strText, s_rxPosition)) return true;
  return false;
}

// Each reading gets a module of its own, unloaded afterwards, so that nothing one input defines
// outlives it or changes how the next is read.
TDocResult ReadDocument(CKeltorPool* pPool, std::string_view svText, std::size_t nPiece) {
  CModuleRef objRef;
  CModuleRef::FromString(pPool, kModuleName, objRef);
  CModuleID objModuleID = pPool->GetModuleManager()->LoadModule(objRef, DONT_CARE, CZTString(), nullptr, false);
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  if (!pNameSpace) __builtin_trap();
  // Loading processed the instance table; documents are read into one still reading.
  pNameSpace->GetInstTable()->ClearTable();
  zt::test::LogCapture capture;
  CKeltorXMLParser objParser(pPool, CXMLEltParse_DocKeltor::Create(pNameSpace, false));
  const bool bParsed = zt::test::FeedXMLDocument(objParser, pPool, "doc.xml", svText, nPiece);
  if (!bParsed && !NamesWhereItStopped(capture)) __builtin_trap();
  return {bParsed, pNameSpace->GetTemplateTable()->GetPendingTemplates().size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize < 1 || nSize > 65536) return 0;
  CKeltorPool* pPool = Pool();
  const std::size_t nPiece = 1 + pData[0] % 64;
  const std::string_view svText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
  if (!(ReadDocument(pPool, svText, nPiece) == ReadDocument(pPool, svText, svText.size() + 1))) __builtin_trap();
  return 0;
}
