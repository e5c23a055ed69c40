#include "virizorave/objects/CObjectFactory.h"

#include <mutex>
#include <string_view>
#include <unordered_set>

#include "virizorave/objects/CZTObject.h"

namespace zt::classreg {
namespace {

// Log sites keep pointers: the names live as long as the process, one per class.
const char* KeepSiteName(std::string strName) {
  static std::mutex s_mutex;
  static std::unordered_set<std::string> s_setNames;
  const std::lock_guard<std::mutex> lock(s_mutex);
  return s_setNames.insert(std::move(strName)).first->c_str();
}

}  // namespace

const char* MakeFactorySiteName(const std::string& strClassName) {
  return KeepSiteName("CObjectFactoryClassSpecification<class " + strClassName + ">::CreateObject");
}

const char* MakeTemplateFactorySiteName(const char* szTemplate, const char* szSignature) {
  // Both compilers end the signature with "[T = CZTObject]" or "[with T = CZTObject]".
  std::string_view svSignature(szSignature ? szSignature : "");
  std::string_view svClass = "?";
  const std::size_t nStart = svSignature.find("T = ");
  if (nStart != std::string_view::npos) {
    svClass = svSignature.substr(nStart + 4);
    svClass = svClass.substr(0, svClass.find_first_of(";]"));
  }
  return KeepSiteName(std::string(szTemplate) + "<class " + std::string(svClass) + ">::CreateObject");
}

}  // namespace zt::classreg

KeltorPtr<CKeltorValue> CDefaultObjectFactory::CreateObject(CKeltorPool* pPool, CKVObjectDef* lvObjDef) {
  (void)lvObjDef;  // the object manager fills the object from the definition afterwards
  return zt::classreg::CreateNativeObject<CZTObject>(
      pPool, zt::LogSite("CDefaultObjectFactory::CreateObject", zt::classreg::kFactorySiteFile, __LINE__));
}
