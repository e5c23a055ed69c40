// Test support: runs a test under a locale that writes a decimal comma, to prove that number text
// does not follow the process locale.
//
//   TEST_F(CommaDecimalLocale, WrittenTextKeepsThePoint) { EXPECT_EQ(zt_FormatFloat(2.5, 6), "2.5"); }
//
//   class MyTest : public PoolTest {            // any other fixture: hold the guard instead
//     void SetUp() override {
//       m_locale.emplace();
//       if (!m_locale->Active()) GTEST_SKIP() << "no comma-decimal locale available";
//     }
//     std::optional<ScopedCommaDecimalLocale> m_locale;
//   };
//
// Most build machines carry only the C locales, so when no comma-decimal locale is installed one is
// compiled from the system's locale sources into a temporary folder, at most once per process (it
// takes a second or two), and LOCPATH points there while a guard is alive.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "testsupport/TempDir.h"

namespace zt::test {

class ScopedCommaDecimalLocale {
 public:
  ScopedCommaDecimalLocale() {
    m_strOldLocale = std::setlocale(LC_ALL, nullptr);
    if (const char* szPath = std::getenv("LOCPATH")) m_strOldLocPath = szPath;
    const Source& rSource = GetSource();
    if (rSource.spDir) setenv("LOCPATH", rSource.spDir->Path().c_str(), 1);
    m_bActive = rSource.bAvailable && TrySet();
  }
  ~ScopedCommaDecimalLocale() {
    std::setlocale(LC_ALL, m_strOldLocale.c_str());
    if (m_strOldLocPath)
      setenv("LOCPATH", m_strOldLocPath->c_str(), 1);
    else
      unsetenv("LOCPATH");
  }
  ScopedCommaDecimalLocale(const ScopedCommaDecimalLocale&) = delete;
  ScopedCommaDecimalLocale& operator=(const ScopedCommaDecimalLocale&) = delete;

  // False when no comma-decimal locale could be had; the process locale is then unchanged.
  bool Active() const { return m_bActive; }

 private:
  struct Source {
    bool bAvailable = false;
    std::unique_ptr<TempDir> spDir;
  };

  static const Source& GetSource() {
    static const Source s_source = [] {
      Source source;
      const std::string strOld = std::setlocale(LC_ALL, nullptr);
      const bool bInstalled = TrySet();
      std::setlocale(LC_ALL, strOld.c_str());
      if (bInstalled) {
        source.bAvailable = true;
        return source;
      }
      if (std::system("command -v localedef >/dev/null 2>&1") != 0) return source;
      source.spDir = std::make_unique<TempDir>();
      const std::string strCommand =
          "localedef -i de_DE -f UTF-8 '" + (source.spDir->Path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
      // localedef may warn with a non-zero status and still write a usable locale.
      (void)std::system(strCommand.c_str());
      source.bAvailable = true;
      return source;
    }();
    return s_source;
  }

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

  std::string m_strOldLocale;
  std::optional<std::string> m_strOldLocPath;
  bool m_bActive = false;
};

class CommaDecimalLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    m_locale.emplace();
    if (!m_locale->Active()) GTEST_SKIP() << "no comma-decimal locale available";
  }
  void TearDown() override { m_locale.reset(); }

 private:
  std::optional<ScopedCommaDecimalLocale> m_locale;
};

}  // namespace zt::test
