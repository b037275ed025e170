#include "platform/os/dll_search.h"

namespace os {

void LimitDllSearchToSystemDirectory() {}

}  // namespace os
