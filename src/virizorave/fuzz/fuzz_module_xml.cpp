// Module description files and other engine documents are outside input: whatever their bytes,
// the document parser and the description's element parsers must answer, never crash, and give
// the same answer however the bytes are split into pieces. The first byte picks the piece size.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "virizorave/modules/CKeltorXMLEltParse_WellFormed.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CXMLEltParse_DocModule.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/testing/XMLParseDriver.h"

namespace {

// A module folder with two documents an include may name; removed when the process ends.
struct TFuzzModuleDir {
  TFuzzModuleDir()
      : path(std::filesystem::temp_directory_path() /
             ("zt_fuzz_module_xml_" + std::to_string(static_cast<long>(::getpid())))) {
    std::filesystem::create_directories(path);
    std::ofstream(path / "a.xml") << "<keltor/>";
    std::ofstream(path / "b.xml") << "<keltor/>";
  }
  ~TFuzzModuleDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

const std::filesystem::path& ModuleDir() {
  static const TFuzzModuleDir s_dir;
  return s_dir.path;
}

// A document root that consumes any single root element without reading it.
class TFuzzSkipRoot : public CXMLEltParse {
 public:
  TFuzzSkipRoot() : CXMLEltParse("", nullptr) {}
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override {
    return CKeltorXMLEltParse_WellFormed::Create(shared_from_this(), szName);
  }
};

struct TDescResult {
  bool bParsed;
  std::size_t nImports;
  std::size_t nFiles;
  int32_t nSavePotential;
  bool operator==(const TDescResult&) const = default;
};

TDescResult ReadDescription(CKeltorPool* pPool, std::string_view svText, std::size_t nPiece) {
  CModuleRef objRef;
  CModuleRef::FromString(pPool, "t:n", objRef);
  auto spDesc = std::make_shared<CModuleDesc>(objRef, CZTString(ModuleDir().string()));
  CKeltorXMLParser objParser(pPool, CXMLEltParse_DocModule::Create(spDesc));
  const bool bParsed = zt::test::FeedXMLDocument(objParser, pPool, "module.kmd", svText, nPiece);
  return {bParsed, spDesc->GetImports().size(), spDesc->GetFiles().size(), spDesc->GetSavePotential()};
}

bool ReadAnyDocument(CKeltorPool* pPool, std::string_view svText, std::size_t nPiece) {
  CKeltorXMLParser objParser(pPool, std::make_shared<TFuzzSkipRoot>());
  return zt::test::FeedXMLDocument(objParser, pPool, "doc.xml", svText, nPiece);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize < 1 || nSize > 65536) return 0;
  // One pool for every input, cleaned up at exit before the leak check: a description leaves
  // nothing in it but interned strings that go again with the description.
  static zt::test::PoolFixture s_pool(zt::test::PoolFixture::OnFailure::Abort);
  if (!s_pool.Get()) s_pool.Start();
  CKeltorPool* pPool = s_pool.Get();
  const std::size_t nPiece = 1 + pData[0] % 64;
  const std::string_view svText(reinterpret_cast<const char*>(pData + 1), nSize - 1);

  const TDescResult whole = ReadDescription(pPool, svText, svText.size() + 1);
  if (!(ReadDescription(pPool, svText, nPiece) == whole)) __builtin_trap();
  if (ReadAnyDocument(pPool, svText, svText.size() + 1) != ReadAnyDocument(pPool, svText, nPiece)) __builtin_trap();
  return 0;
}
