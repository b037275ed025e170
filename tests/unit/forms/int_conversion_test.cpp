/*
 * Pins down which texts convert to a 32-bit integer and which are refused, first through the
 * variant that returns a flag and then through the one that throws. Only leading blanks are
 * skipped; a tab in front or anything after the digits makes the text invalid.
 */
#include <gtest/gtest.h>

#include "platform/forms/error.h"
#include "platform/forms/int_conversion.h"

namespace {

struct Case {
  const wchar_t* text;
  bool valid;
  int32_t value;
};

TEST(StrToInt, FollowsTheToolkitRules) {
  // Hexadecimal may use all 32 bits and wraps to negative, so 0xFFFFFFFF gives -1, while decimal
  // must fit the signed range and 2147483648 is refused. Leading zeros do not count towards the
  // hexadecimal width.
  const Case cases[] = {
      {L"0", true, 0},
      {L"98", true, 98},
      {L"   42", true, 42},
      {L"+7", true, 7},
      {L"-7", true, -7},
      {L"  -0x10", true, -16},
      {L"0x62", true, 0x62},
      {L"0X62", true, 0x62},
      {L"$62", true, 0x62},
      {L"x62", true, 0x62},
      {L"X62", true, 0x62},
      {L"0xfF", true, 255},
      {L"0x3F4", true, 0x3F4},
      {L"2147483647", true, 2147483647},
      {L"-2147483648", true, INT32_MIN},
      {L"0xFFFFFFFF", true, -1},
      {L"$80000000", true, INT32_MIN},
      {L"0x00000000FF", true, 255},
      {L"2147483648", false, 0},
      {L"-2147483649", false, 0},
      {L"99999999999999999999", false, 0},
      {L"0x100000000", false, 0},
      {L"", false, 0},
      {L"   ", false, 0},
      {L"-", false, 0},
      {L"0x", false, 0},
      {L"$", false, 0},
      {L"12 ", false, 0},
      {L"12\n", false, 0},
      {L"12\r", false, 0},
      {L"12a", false, 0},
      {L"0x1G", false, 0},
      {L"abc", false, 0},
      {L"--1", false, 0},
      {L"+-1", false, 0},
      {L"- 1", false, 0},
      {L"1 2", false, 0},
      {L"\t1", false, 0},
  };
  for (const Case& c : cases) {
    const std::string shown = testing::PrintToString(std::wstring(c.text));
    // No row expects this number, so a conversion that reports success without storing a result is
    // caught.
    int32_t value = 12345;
    EXPECT_EQ(forms::TryStrToInt(c.text, &value), c.valid) << shown;
    if (c.valid) {
      EXPECT_EQ(value, c.value) << shown;
    }
  }
}

TEST(StrToInt, RaisesTheConversionErrorWithTheTextQuoted) {
  EXPECT_EQ(forms::StrToInt(L"$3f0"), 0x3F0);
  try {
    forms::StrToInt(L"12 ");
    FAIL() << "no error raised";
  } catch (const forms::ConversionError& error) {
    EXPECT_EQ(error.Message(), L"'12 ' is not a valid integer value");
  }
}

}  // namespace
