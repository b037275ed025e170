#pragma once
// Shared by file_write.cpp and its platform parts.
#include <string>

namespace os {

// The text of the system error of the call that just failed, without a final full stop.
std::string LastSystemErrorText();

}  // namespace os
