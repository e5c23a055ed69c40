// The wall-clock time of log lines and of the fatal-error log's name: local time in ISO basic form.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "ztcommon/CLogFormat.h"

namespace {

// Sets a POSIX time zone rule for the scope; such rules need no zone database.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* szZone) {
    if (const char* szOld = std::getenv("TZ")) m_strOld = szOld;
    setenv("TZ", szZone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (m_strOld)
      setenv("TZ", m_strOld->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> m_strOld;
};

}  // namespace

TEST(IsoBasicTime, LocalDateTAndTimeWithAFractionOnlyWhenThereIsOne) {
  using namespace std::chrono;
  const sys_seconds base{seconds{1'700'000'000}};  // 2023-11-14 22:13:20 UTC
  const struct {
    const char* szZone;
    system_clock::time_point time;
    const char* szExpected;
  } cases[] = {
      {"UTC0", sys_seconds{}, "19700101T000000"},
      {"UTC0", base, "20231114T221320"},
      {"UTC0", base + microseconds{1}, "20231114T221320.000001"},
      {"UTC0", base + milliseconds{500}, "20231114T221320.500000"},
      {"UTC0", base + microseconds{999'999}, "20231114T221320.999999"},
      // Two hours east of UTC: the local day has already turned.
      {"XST-2", base, "20231115T001320"},
      {"XST+5", base, "20231114T171320"},
  };
  for (const auto& c : cases) {
    ScopedTimeZone zone(c.szZone);
    EXPECT_EQ(FormatIsoBasicTime(c.time), c.szExpected) << c.szZone << " " << c.szExpected;
  }
}
