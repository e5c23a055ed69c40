#include "virizorave/objects/CClassRegistration.h"

#include <memory>
#include <mutex>
#include <unordered_set>

namespace zt::classreg {

const char* MakeSiteName(const std::string& strClassName, const char* szMethod) {
  // Log sites keep pointers: the names live as long as the process, one per class and method.
  static std::mutex s_mutex;
  static std::unordered_set<std::string> s_setNames;
  const std::lock_guard<std::mutex> lock(s_mutex);
  return s_setNames.insert("CClassRegTmpl<class " + strClassName + ">::" + szMethod).first->c_str();
}

}  // namespace zt::classreg
