// The machine-wide guard: one holder at a time, free again once released.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/os/single_instance.h"

namespace {

// A name of this test process alone, so parallel test runs do not meet.
std::wstring GuardName() { return L"Global\\KorrinFlash.Test." + std::to_wstring(getpid()); }

// Removes the lock files the guards left in the temporary directory.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const std::string prefix = "Global_KorrinFlash.Test." + std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path());
    }
  }
};

TEST_F(SingleInstanceTest, ASecondHolderIsRefusedUntilTheFirstReleases) {
  os::SingleInstance first(GuardName());
  ASSERT_TRUE(first.Taken());
  EXPECT_EQ(first.State(), os::GuardState::Taken);
  {
    os::SingleInstance second(GuardName());
    EXPECT_FALSE(second.Taken());
    EXPECT_EQ(second.State(), os::GuardState::HeldElsewhere);
  }
  EXPECT_TRUE(first.Taken()) << "a refused holder must not free the guard";
  os::SingleInstance stillRefused(GuardName());
  EXPECT_FALSE(stillRefused.Taken());

  first.Release();
  EXPECT_FALSE(first.Taken());
  os::SingleInstance third(GuardName());
  EXPECT_TRUE(third.Taken());
}

TEST_F(SingleInstanceTest, TheGuardIsFreeAgainWhenItsHolderEnds) {
  { os::SingleInstance holder(GuardName()); ASSERT_TRUE(holder.Taken()); }
  os::SingleInstance next(GuardName());
  EXPECT_TRUE(next.Taken());
}

// Something else under the guard's name: nobody can hold it, and nobody may say another does.
TEST_F(SingleInstanceTest, ANameTakenByAnotherKindOfObjectIsAGuardThatCannotBeMade) {
  const std::wstring name = GuardName() + L".dir";
  std::filesystem::create_directory(std::filesystem::temp_directory_path() /
                                    ("Global_KorrinFlash.Test." + std::to_string(getpid()) + ".dir.lock"));
  os::SingleInstance guard(name);
  EXPECT_FALSE(guard.Taken());
  EXPECT_EQ(guard.State(), os::GuardState::CannotBeMade);
}

TEST_F(SingleInstanceTest, GuardsOfOtherNamesDoNotMeet) {
  os::SingleInstance one(GuardName() + L".a");
  os::SingleInstance other(GuardName() + L".b");
  EXPECT_TRUE(one.Taken());
  EXPECT_TRUE(other.Taken());
}

}  // namespace
