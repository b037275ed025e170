/*
 * Stores the status a test sets; until then both fields are empty, meaning unknown.
 */
#include "platform/os/power_status.h"

namespace os {
namespace {
PowerStatus gStatus;
}  // namespace

PowerStatus ReadPowerStatus() { return gStatus; }
void SetPowerStatus(const PowerStatus& status) { gStatus = status; }

}  // namespace os
