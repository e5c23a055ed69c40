// The document parser of module script documents: the one top-level element must be `keltor`,
// whose parser then reads the document into the loading module's name space.
//
//   auto spDoc = CXMLEltParse_DocKeltor::Create(pNameSpace, false);
//   CKeltorXMLParser objParser(pPool, spDoc);
#pragma once

#include <memory>

#include "virizorave/modules/CXMLEltParse.h"

class CXMLEltParse_DocKeltor : public CXMLEltParse {
 public:
  CXMLEltParse_DocKeltor(CNameSpace* pNameSpace, bool bSkipObjectInstances)
      : CXMLEltParse("", nullptr, pNameSpace), m_bSkipObjectInstances(bSkipObjectInstances) {}
  // bSkipObjectInstances: the root's top-level `object` elements are consumed unread.
  static std::shared_ptr<CXMLEltParse_DocKeltor> Create(CNameSpace* pNameSpace, bool bSkipObjectInstances);
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

 private:
  bool m_bSkipObjectInstances;
};
