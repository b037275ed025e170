// The kit's check of its own files against SHA256SUMS: what a list vouches for, what it
// refuses (the sums found and expected named), and a kit without a list left unchecked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "deployment/kit_check.h"

namespace {

namespace fs = std::filesystem;

// SHA-256 of "abc" and of "abd", the image bytes with one byte changed.
const std::string kAbcSum = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kAbdSum = "a52d159f262b2c6ddb724a61840befc36eb30c88877a4030b65cbe86298449c9";
const std::string kAbc = "abc";

// Points into the string's own storage without a copy, so the string must outlive the use of the
// pointer.
const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// Gives each test an empty kit folder with no SHA256SUMS in it. The process id keeps test programs
// running side by side apart, and SetUp clears the folder first in case an earlier process with
// the same id left files there.
class KitCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_ = fs::temp_directory_path() / ("kit_check_test." + std::to_string(getpid()));
    fs::remove_all(kit_);
    fs::create_directories(kit_);
  }
  void TearDown() override { fs::remove_all(kit_); }

  const fs::path& Kit() const { return kit_; }
  // Replaces any earlier list. The temporary stream closes at the end of the statement, so the
  // list is on disk before the check reads it, and binary mode keeps CR LF as the test wrote it.
  void WriteSums(const std::string& text) const { std::ofstream(kit_ / KitSumsFileName, std::ios::binary) << text; }
  // An empty result means the bytes are accepted; otherwise it holds the file's name with the
  // expected and found sums.
  std::optional<KitFileMismatch> Check(const std::string& name, const std::string& bytes) const {
    return deployment::CheckKitBytes(Kit(), name, Bytes(bytes), bytes.size());
  }

  fs::path kit_;
};

// Without a list even a null stream is no mismatch. Once a list exists the same null stream is
// refused, as StreamIsHashedFromItsStartAndLeftAtIt shows.
TEST_F(KitCheckTest, KitWithoutListIsNotChecked) {
  EXPECT_FALSE(Check("R341.Bin", kAbc));
  EXPECT_FALSE(deployment::CheckKitFile(Kit(), "flash.dll", nullptr)) << "a file that cannot be opened either";
}

TEST_F(KitCheckTest, ListVouchesOnlyForTheBytesItsLineNames) {
  struct Case {
    const char* name;
    std::string sums;
    std::string file;
    std::string bytes;
    bool accepted;
    std::string expected;  // for a refusal
  };
  const std::string line = kAbcSum + "  R341.Bin\n";
  // Letter case, the "*" mark, CR LF and folders on either side do not matter, but the form of the
  // line does: one space instead of two, or a sum of 63 digits, makes it count as not listed. A
  // refusal then has an empty expected sum, while a changed byte gives the listed one.
  const Case cases[] = {
      {"its line", "0000000000000000000000000000000000000000000000000000000000000000  flash.dll\n" + line, "R341.Bin",
       kAbc, true, ""},
      {"binary mark, capitals, CR LF", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD *r341.bin\r\n",
       "R341.Bin", kAbc, true, ""},
      {"named with a folder on either side", kAbcSum + "  images/R341.Bin\n", "C:\\kit\\R341.Bin", kAbc, true, ""},
      {"one byte changed", line, "R341.Bin", "abd", false, kAbcSum},
      {"not listed", line, "R342.Bin", kAbc, false, ""},
      {"one space only", kAbcSum + " R341.Bin\n", "R341.Bin", kAbc, false, ""},
      {"sum cut short", kAbcSum.substr(1) + "  R341.Bin\n", "R341.Bin", kAbc, false, ""},
      {"empty list", "", "R341.Bin", kAbc, false, ""},
  };
  for (const Case& c : cases) {
    WriteSums(c.sums);
    const std::optional<KitFileMismatch> mismatch = Check(c.file, c.bytes);
    EXPECT_EQ(!mismatch, c.accepted) << c.name;
    if (!mismatch) continue;
    EXPECT_EQ(mismatch->file, c.file) << c.name;
    EXPECT_EQ(mismatch->expected, c.expected) << c.name;
    // The found sum is reported for every refusal, also when the list has no line for the file.
    EXPECT_EQ(mismatch->found, c.bytes == kAbc ? kAbcSum : kAbdSum) << c.name;
  }
}

TEST_F(KitCheckTest, ListThatCannotBeReadVouchesForNothing) {
  fs::create_directories(kit_ / KitSumsFileName);
  const std::optional<KitFileMismatch> mismatch = Check("R341.Bin", kAbc);
  ASSERT_TRUE(mismatch);
  EXPECT_EQ(mismatch->expected, "");
  fs::remove_all(kit_ / KitSumsFileName);
  // There, but it does not open: a link that leads back to itself.
  fs::create_symlink(KitSumsFileName, kit_ / KitSumsFileName);
  EXPECT_TRUE(Check("R341.Bin", kAbc)) << "a list that cannot be opened vouches for nothing";
  fs::remove(kit_ / KitSumsFileName);
  WriteSums(std::string(1024 * 1024, '#') + "\n" + kAbcSum + "  R341.Bin\n");
  EXPECT_TRUE(Check("R341.Bin", kAbc)) << "a list past 1 MiB vouches for nothing";
}

TEST_F(KitCheckTest, StreamIsHashedFromItsStartAndLeftAtIt) {
  WriteSums(kAbcSum + "  flash.dll\n");
  std::ofstream(kit_ / "flash.dll", std::ios::binary) << kAbc;
  std::FILE* file = std::fopen((kit_ / "flash.dll").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // Moves the stream to offset 1. A hash begun there would cover only "bc" and not match the
  // listed sum, so acceptance proves that the check goes back to the start.
  std::fgetc(file);
  EXPECT_FALSE(deployment::CheckKitFile(Kit(), "flash.dll", file));
  // The caller can read the file from its first byte after the check without seeking.
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);

  const std::optional<KitFileMismatch> unopened = deployment::CheckKitFile(Kit(), "flash.dll", nullptr);
  ASSERT_TRUE(unopened) << "a listed file that cannot be opened has no sum to vouch for";
  EXPECT_EQ(unopened->found, "");
}

TEST(KitCheckTextTest, MessageAndLogLineNameTheFileAndBothSums) {
  EXPECT_EQ(deployment::KitMismatchText({"flash.dll", kAbcSum, kAbdSum}),
            "The file flash.dll does not match the update kit. Copy the whole kit again.");
  EXPECT_EQ(deployment::KitMismatchLogValue({"flash.dll", kAbcSum, kAbdSum}),
            "flash.dll refused, SHA-256 expected " + kAbcSum + ", found " + kAbdSum);
  // Empty sums are spelled out in the log: no expected sum means the list has no line for the
  // file, no found sum means its bytes could not be read.
  EXPECT_EQ(deployment::KitMismatchLogValue({"R342.Bin", "", ""}),
            "R342.Bin refused, SHA-256 expected none in SHA256SUMS, found none, not readable");
}

}  // namespace
