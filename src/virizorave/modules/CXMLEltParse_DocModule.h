// The element parsers of a module description file ("module.kmd"): the document parser, the
// two root elements `keltorModule` and `keltorBaseModule`, and their `import` and `include`
// children. Each fills the one description being loaded and refuses what the format forbids.
//
//   CKeltorXMLParser objParser(pPool, CXMLEltParse_DocModule::Create(spModuleDesc));
#pragma once

#include <memory>

#include "virizorave/modules/CXMLEltParse.h"
#include "ztcommon/CZTString.h"

class CModuleDesc;

class CXMLEltParse_DocModule : public CXMLEltParse {
 public:
  explicit CXMLEltParse_DocModule(std::shared_ptr<CModuleDesc> spModuleDesc)
      : CXMLEltParse("", nullptr), m_spModuleDesc(std::move(spModuleDesc)) {}
  static std::shared_ptr<CXMLEltParse_DocModule> Create(std::shared_ptr<CModuleDesc> spModuleDesc);
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

 private:
  std::shared_ptr<CModuleDesc> m_spModuleDesc;
};

// What the two roots share: the description and their `import` and `include` children.
class CXMLEltParse_ModuleRoot : public CXMLEltParse {
 public:
  CXMLEltParse_ModuleRoot(const char* szEltName, std::shared_ptr<CXMLEltParse> spParentParser,
                          std::shared_ptr<CModuleDesc> spModuleDesc)
      : CXMLEltParse(szEltName, std::move(spParentParser)), m_spModuleDesc(std::move(spModuleDesc)) {}
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

 protected:
  std::shared_ptr<CModuleDesc> m_spModuleDesc;
};

class CXMLEltParse_keltorModule : public CXMLEltParse_ModuleRoot {
 public:
  CXMLEltParse_keltorModule(std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CModuleDesc> spModuleDesc)
      : CXMLEltParse_ModuleRoot("keltorModule", std::move(spParentParser), std::move(spModuleDesc)) {}
  static std::shared_ptr<CXMLEltParse_keltorModule> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                           std::shared_ptr<CModuleDesc> spModuleDesc);
  bool HandleStart(const char** arrAttributes) override;
};

class CXMLEltParse_keltorBaseModule : public CXMLEltParse_ModuleRoot {
 public:
  CXMLEltParse_keltorBaseModule(std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CModuleDesc> spModuleDesc)
      : CXMLEltParse_ModuleRoot("keltorBaseModule", std::move(spParentParser), std::move(spModuleDesc)) {}
  static std::shared_ptr<CXMLEltParse_keltorBaseModule> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                               std::shared_ptr<CModuleDesc> spModuleDesc);
  bool HandleStart(const char** arrAttributes) override;
};

class CXMLEltParse_moduleContents_import : public CXMLEltParse {
 public:
  CXMLEltParse_moduleContents_import(std::shared_ptr<CXMLEltParse> spParentParser,
                                     std::shared_ptr<CModuleDesc> spModuleDesc)
      : CXMLEltParse("import", std::move(spParentParser)), m_spModuleDesc(std::move(spModuleDesc)) {}
  static std::shared_ptr<CXMLEltParse_moduleContents_import> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                                    std::shared_ptr<CModuleDesc> spModuleDesc);
  bool HandleStart(const char** arrAttributes) override;

 private:
  std::shared_ptr<CModuleDesc> m_spModuleDesc;
};

// The text holds one file name per line; each must name an existing file in the module directory.
class CXMLEltParse_moduleContents_include : public CXMLEltParse {
 public:
  CXMLEltParse_moduleContents_include(std::shared_ptr<CXMLEltParse> spParentParser,
                                      std::shared_ptr<CModuleDesc> spModuleDesc)
      : CXMLEltParse("include", std::move(spParentParser)), m_spModuleDesc(std::move(spModuleDesc)) {}
  static std::shared_ptr<CXMLEltParse_moduleContents_include> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                                     std::shared_ptr<CModuleDesc> spModuleDesc);
  bool HandleStart(const char** arrAttributes) override;
  bool HandleCharData(const char* arrCharData, int nLength) override;
  bool HandleEnd() override;

 private:
  std::shared_ptr<CModuleDesc> m_spModuleDesc;
  CZTString m_strText;
};
