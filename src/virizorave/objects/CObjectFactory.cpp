#include "virizorave/objects/CObjectFactory.h"

#include <mutex>
#include <unordered_set>

namespace zt::classreg {

const char* MakeFactorySiteName(const std::string& strClassName) {
  // Log sites keep pointers: the names live as long as the process, one per class.
  static std::mutex s_mutex;
  static std::unordered_set<std::string> s_setNames;
  const std::lock_guard<std::mutex> lock(s_mutex);
  return s_setNames.insert("CObjectFactoryClassSpecification<class " + strClassName + ">::CreateObject")
      .first->c_str();
}

}  // namespace zt::classreg
