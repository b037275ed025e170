/*
 * Keeps a flag that Suppress sets and Reset clears, so one test does not affect the next.
 */
#include "platform/os/system_error_boxes.h"

namespace os {
namespace {
bool gSuppressed = false;
}  // namespace

void SuppressSystemErrorBoxes() { gSuppressed = true; }
bool SystemErrorBoxesSuppressed() { return gSuppressed; }
void ResetSystemErrorBoxes() { gSuppressed = false; }

}  // namespace os
