// The local time the run log and the backup names carry: the clock of the machine's zone,
// and in the log its offset from UTC, whose sign says on which side of UTC the zone lies.
#include <gtest/gtest.h>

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

// The seconds since the epoch of a UTC calendar time.
std::time_t Utc(int year, int month, int day, int hour, int minute) {
  std::tm wall{};
  wall.tm_year = year - 1900;
  wall.tm_mon = month - 1;
  wall.tm_mday = day;
  wall.tm_hour = hour;
  wall.tm_min = minute;
  return timegm(&wall);
}

// POSIX TZ gives the hours to add to local time to reach UTC; the two zones with rules keep
// summer time in July in the north and around the year's end in the south.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kSydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";

TEST_F(LocalTimeTest, OffsetCarriesTheSignOfTheZoneAndTheClockIsTheZones) {
  const std::time_t yearEnd = Utc(2026, 12, 31, 23, 30);
  const std::time_t newYear = Utc(2027, 1, 1, 0, 30);
  const std::time_t summer = Utc(2026, 7, 15, 12, 0);
  struct Case {
    const char* zone;
    std::time_t instant;
    const char* stamp;
    const char* fileStamp;
  };
  const Case cases[] = {
      {"UTC0", yearEnd, "2026-12-31T23:30:00+00:00", "20261231-233000"},
      {"UTC0", newYear, "2027-01-01T00:30:00+00:00", "20270101-003000"},
      {"EST5", yearEnd, "2026-12-31T18:30:00-05:00", "20261231-183000"},
      {"EST5", newYear, "2026-12-31T19:30:00-05:00", "20261231-193000"},
      {"JST-9", yearEnd, "2027-01-01T08:30:00+09:00", "20270101-083000"},
      {"NST3:30", newYear, "2026-12-31T21:00:00-03:30", "20261231-210000"},
      {"IST-5:30", yearEnd, "2027-01-01T05:00:00+05:30", "20270101-050000"},
      {"<-14>-14", yearEnd, "2027-01-01T13:30:00+14:00", "20270101-133000"},
      {"<+10>10", newYear, "2026-12-31T14:30:00-10:00", "20261231-143000"},
      {kNewYork, yearEnd, "2026-12-31T18:30:00-05:00", "20261231-183000"},
      {kNewYork, summer, "2026-07-15T08:00:00-04:00", "20260715-080000"},
      {kSydney, yearEnd, "2027-01-01T10:30:00+11:00", "20270101-103000"},
      {kSydney, newYear, "2027-01-01T11:30:00+11:00", "20270101-113000"},
      {kSydney, summer, "2026-07-15T22:00:00+10:00", "20260715-220000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.instant));
    UseZone(c.zone);
    EXPECT_EQ(os::LocalTimeIso8601(c.instant), c.stamp);
    EXPECT_EQ(os::LocalTimeForFileName(c.instant), c.fileStamp);
  }
}

TEST_F(LocalTimeTest, WithoutAnInstantTheReadingIsOfNow) {
  UseZone("IST-5:30");
  const std::time_t before = std::time(nullptr);
  const std::string stamp = os::LocalTimeIso8601();
  const std::string fileStamp = os::LocalTimeForFileName();
  const std::time_t after = std::time(nullptr);
  EXPECT_TRUE(stamp == os::LocalTimeIso8601(before) || stamp == os::LocalTimeIso8601(after)) << stamp;
  EXPECT_TRUE(fileStamp == os::LocalTimeForFileName(before) || fileStamp == os::LocalTimeForFileName(after))
      << fileStamp;
}

}  // namespace
