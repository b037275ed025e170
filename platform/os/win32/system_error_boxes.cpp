/*
 * Keeps Windows from showing its critical-error, crash and file-not-found boxes for this process.
 */
#include "platform/os/system_error_boxes.h"

#include <windows.h>

namespace os {

void SuppressSystemErrorBoxes() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX); }

}  // namespace os
