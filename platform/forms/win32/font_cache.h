#pragma once
// One GDI font per distinct font of the controls. A face the system lacks is replaced by
// the substitute the system's font mapper picks.
#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/forms/font.h"

namespace forms {

class FontCache {
 public:
  FontCache() = default;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache();

  HFONT Get(const Font& font);

 private:
  std::map<std::tuple<std::wstring, int, bool>, HFONT> fonts_;
};

}  // namespace forms
