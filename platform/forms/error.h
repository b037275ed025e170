#pragma once
// An error raised by the form layer or a program on it. It ends the running event
// handler; the application shows its message in the error box.
#include <stdexcept>
#include <string>

namespace forms {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::wstring& message)
      : std::runtime_error("forms::Error"), message_(message) {}
  const std::wstring& Message() const { return message_; }

 private:
  std::wstring message_;
};

// Raised by StrToInt.
class ConversionError : public Error {
 public:
  using Error::Error;
};

}  // namespace forms
