#pragma once
// Shared by the platform implementations of OrderlyExit.
namespace os {
void RunOrderlyExitHandlers();
}
