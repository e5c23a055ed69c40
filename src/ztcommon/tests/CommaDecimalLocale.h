// Test support: a fixture that runs its tests under a comma-decimal locale (de_DE or fr_FR), so
// that number text written and read by the common library is seen not to change with the process
// locale. Most build machines carry only the C locales, so when no comma-decimal locale is
// installed the fixture compiles one from the system's locale sources into a temporary folder; a
// machine without either skips the tests.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "testsupport/TempDir.h"

class CommaDecimalLocale : public ::testing::Test {
 protected:
  // The locale is compiled at most once for all tests here: it takes a second or two.
  static void SetUpTestSuite() {
    const std::string strOld = std::setlocale(LC_ALL, nullptr);
    const bool bInstalled = TrySet();
    std::setlocale(LC_ALL, strOld.c_str());
    if (bInstalled) {
      s_bAvailable = true;
      return;
    }
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) return;
    s_pDir = new zt::test::TempDir;
    const std::string strCommand =
        "localedef -i de_DE -f UTF-8 '" + (s_pDir->Path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // localedef may warn with a non-zero status and still write a usable locale.
    (void)std::system(strCommand.c_str());
    s_bAvailable = true;
  }

  static void TearDownTestSuite() {
    delete s_pDir;
    s_pDir = nullptr;
  }

  void SetUp() override {
    m_strOldLocale = std::setlocale(LC_ALL, nullptr);
    if (const char* szPath = std::getenv("LOCPATH")) m_strOldLocPath = szPath;
    if (s_pDir) setenv("LOCPATH", s_pDir->Path().c_str(), 1);
    if (!s_bAvailable || !TrySet()) GTEST_SKIP() << "no comma-decimal locale available";
  }

  void TearDown() override {
    std::setlocale(LC_ALL, m_strOldLocale.c_str());
    if (m_strOldLocPath)
      setenv("LOCPATH", m_strOldLocPath->c_str(), 1);
    else
      unsetenv("LOCPATH");
  }

 private:
  static bool TrySet() {
    for (const char* szName : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (!std::setlocale(LC_ALL, szName)) continue;
      // Make sure the locale really writes a decimal comma, or the test would prove nothing.
      char szProbe[16];
      std::snprintf(szProbe, sizeof(szProbe), "%.1f", 1.5);
      if (std::string(szProbe) == "1,5") return true;
    }
    return false;
  }

  static inline zt::test::TempDir* s_pDir = nullptr;
  static inline bool s_bAvailable = false;
  std::string m_strOldLocale;
  std::optional<std::string> m_strOldLocPath;
};
