#pragma once
// The modal open-file dialog.
#include <string>

namespace forms {

class OpenDialog {
 public:
  // "Description|*.ext", as the dialog lists it.
  std::wstring filter;

  // Shows the dialog; true with FileName set when the user chose a file.
  bool Execute();
  const std::wstring& FileName() const { return fileName_; }

 private:
  std::wstring fileName_;
};

}  // namespace forms
