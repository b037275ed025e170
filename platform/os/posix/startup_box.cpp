/*
 * Keeps the last text and returns without waiting; the caption is ignored.
 */
#include "platform/os/startup_box.h"

namespace os {
namespace {
std::string gLastText;
}  // namespace

void ShowStartupBox(const std::string& text, const std::string&) { gLastText = text; }
const std::string& LastStartupBoxText() { return gLastText; }

}  // namespace os
