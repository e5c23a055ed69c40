#include "virizorave/modules/CKeltorXMLEltParse_WellFormed.h"

#include "ztcommon/ZTLog.h"

std::shared_ptr<CKeltorXMLEltParse_WellFormed> CKeltorXMLEltParse_WellFormed::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, const char* szEltName) {
  if (!ZT_CHECK_HANDED_IN(szEltName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  return std::make_shared<CKeltorXMLEltParse_WellFormed>(szEltName, std::move(spParentParser));
}

std::shared_ptr<CXMLEltParse> CKeltorXMLEltParse_WellFormed::HandleChildElement(const char* szName) {
  return Create(shared_from_this(), szName);
}

std::shared_ptr<CXMLEltParse_keltor_object_dummy_child> CXMLEltParse_keltor_object_dummy_child::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, const char* szEltName) {
  return std::make_shared<CXMLEltParse_keltor_object_dummy_child>(szEltName, std::move(spParentParser));
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_keltor_object_dummy_child::HandleChildElement(const char* szName) {
  return Create(shared_from_this(), szName);
}
