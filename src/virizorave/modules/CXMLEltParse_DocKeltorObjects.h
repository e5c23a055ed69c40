// The document parser of saved-objects documents: the one top-level element must be `keltor`,
// whose parser reads the objects into the result container.
//
//   auto spDoc = CXMLEltParse_DocKeltorObjects::Create(pNameSpace, lvVecObjects);
//   CKeltorXMLParser objParser(pPool, spDoc);
#pragma once

#include <memory>

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLEltParse.h"

class CXMLEltParse_DocKeltorObjects : public CXMLEltParse {
 public:
  // Seam: the parser of the saved-objects root element arrives with the saved-objects document
  // parsers, which install its creation here; until then the root cannot be read.
  using RootParserFactory = std::shared_ptr<CXMLEltParse> (*)(CKeltorValue* lvVecObjects,
                                                              std::shared_ptr<CXMLEltParse> spParentParser,
                                                              CNameSpace* pNameSpace);
  static void SetRootParserFactory(RootParserFactory pfnFactory);

  CXMLEltParse_DocKeltorObjects(CNameSpace* pNameSpace, KeltorPtr<CKeltorValue> lvVecObjects)
      : CXMLEltParse("", nullptr, pNameSpace), m_spVecObjects(std::move(lvVecObjects)) {}
  // lvVecObjects: the indexed container the document's objects are added to.
  static std::shared_ptr<CXMLEltParse_DocKeltorObjects> Create(CNameSpace* pNameSpace,
                                                               KeltorPtr<CKeltorValue> spVecObjects);
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

 private:
  KeltorPtr<CKeltorValue> m_spVecObjects;
};
