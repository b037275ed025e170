// The local time the run log and the backup names carry: the clock of the machine's zone,
// and in the log its offset from UTC, whose sign says on which side of UTC the zone lies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/os/program_files.h"

namespace {

class LocalTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
  }
  void TearDown() override {
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  std::optional<std::string> savedZone_;
};

// The seconds since the epoch that a wall-clock reading (YYYY MM DD hh mm ss) names at the
// given offset east of UTC.
std::time_t UtcOf(int year, int month, int day, int hour, int minute, int second, long offsetMinutes) {
  std::tm wall{};
  wall.tm_year = year - 1900;
  wall.tm_mon = month - 1;
  wall.tm_mday = day;
  wall.tm_hour = hour;
  wall.tm_min = minute;
  wall.tm_sec = second;
  return timegm(&wall) - offsetMinutes * 60;
}

TEST_F(LocalTimeTest, OffsetCarriesTheSignOfTheZoneAndTheClockIsTheZones) {
  struct Case {
    const char* zone;  // POSIX TZ: the hours to add to local time to reach UTC
    const char* offset;
    long offsetMinutes;  // east of UTC
  };
  const Case cases[] = {
      {"UTC0", "+00:00", 0},
      {"EST5", "-05:00", -300},
      {"JST-9", "+09:00", 540},
      {"NST3:30", "-03:30", -210},
      {"IST-5:30", "+05:30", 330},
      // Summer time all year, west and east of UTC.
      {"EST5EDT,0/0,J365/25", "-04:00", -240},
      {"AEST-10AEDT,0/0,J365/25", "+11:00", 660},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    UseZone(c.zone);
    const std::time_t before = std::time(nullptr);
    const std::string stamp = os::LocalTimeIso8601();
    const std::string fileStamp = os::LocalTimeForFileName();
    const std::time_t after = std::time(nullptr);

    int year, month, day, hour, minute, second;
    char offset[7] = {};
    ASSERT_EQ(std::sscanf(stamp.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%6s", &year, &month, &day, &hour, &minute, &second,
                          offset),
              7)
        << stamp;
    EXPECT_STREQ(offset, c.offset) << stamp;
    const std::time_t named = UtcOf(year, month, day, hour, minute, second, c.offsetMinutes);
    EXPECT_GE(named, before) << stamp << " is not the zone's clock";
    EXPECT_LE(named, after) << stamp << " is not the zone's clock";

    ASSERT_EQ(std::sscanf(fileStamp.c_str(), "%4d%2d%2d-%2d%2d%2d", &year, &month, &day, &hour, &minute, &second), 6)
        << fileStamp;
    const std::time_t fileNamed = UtcOf(year, month, day, hour, minute, second, c.offsetMinutes);
    EXPECT_GE(fileNamed, before) << fileStamp << " is not the zone's clock";
    EXPECT_LE(fileNamed, after) << fileStamp << " is not the zone's clock";
  }
}

}  // namespace
