#include "testsupport/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zt::test {

TempDir::TempDir() {
  std::string strTemplate = (std::filesystem::temp_directory_path() / "keltor-test-XXXXXX").string();
  if (!mkdtemp(strTemplate.data())) throw std::runtime_error("mkdtemp failed");
  m_path = strTemplate;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

}  // namespace zt::test
