#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "flasher/app/narrow_text.h"

namespace {

TEST(NarrowText, KeepsEachCharacterUpToU00FFAsOneByteAndRefusesTheRest) {
  EXPECT_EQ(NarrowText(L"fw_v1.Bin"), "fw_v1.Bin");
  EXPECT_EQ(NarrowText(L"caf\u00E9\u00FF"), "caf\xE9\xFF");
  EXPECT_EQ(NarrowText(L""), "");
  EXPECT_EQ(NarrowText(std::wstring(99, L'a')), std::string(99, 'a'));
  EXPECT_EQ(NarrowText(std::wstring(100, L'a')), std::nullopt) << "no room for the terminating zero";
  EXPECT_EQ(NarrowText(L"\u0100"), std::nullopt);
  EXPECT_EQ(NarrowText(L"\u5FAE.bin"), std::nullopt);
}

}  // namespace
