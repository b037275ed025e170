/*
 * Checks that wide text becomes 8-bit text up to its first NUL, or nullopt when a character or the
 * length does not fit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "flasher/app/narrow_text.h"

namespace {

using namespace std::string_literals;

TEST(NarrowText, KeepsEachCharacterUpToU00FFAsOneByteAndRefusesTheRest) {
  EXPECT_EQ(NarrowText(L"fw_v1.Bin"), "fw_v1.Bin");
  EXPECT_EQ(NarrowText(L"caf\u00E9\u00FF"), "caf\xE9\xFF");
  EXPECT_EQ(NarrowText(L""), "");
  EXPECT_EQ(NarrowText(std::wstring(99, L'a')), std::string(99, 'a'));
  EXPECT_EQ(NarrowText(std::wstring(100, L'a')), std::nullopt) << "no room for the terminating zero";
  EXPECT_EQ(NarrowText(L"\u0100"), std::nullopt);
  EXPECT_EQ(NarrowText(L"\u5FAE.bin"), std::nullopt);
}

// A version byte of 0 becomes a NUL in the window's text; the 8-bit text ends there.
TEST(NarrowText, EndsTheTextAtItsFirstNul) {
  // The s suffix keeps the embedded NUL; a bare literal would already end there.
  EXPECT_EQ(NarrowText(L"3\0"s), "3");
  EXPECT_EQ(NarrowText(L"V 1 \0 0 7"s), "V 1 ");
  EXPECT_EQ(NarrowText(L"\0 1"s), "");
  // 101 characters, the last above U+00FF: both limits count only what precedes the NUL.
  EXPECT_EQ(NarrowText(std::wstring(99, L'a') + L'\0' + L"\u0100"), std::string(99, 'a'))
      << "what follows the NUL is no part of the text";
}

}  // namespace
