#pragma once
// The name this machine goes by on the network, as its administrator knows it.
#include <string>

namespace os {

// Empty when the system does not tell.
std::wstring ComputerName();

}  // namespace os
