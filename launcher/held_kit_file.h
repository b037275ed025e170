#pragma once
// A file of the kit checked against the kit's SHA256SUMS and then held open, other
// processes kept from writing, renaming or deleting it, until the launcher has used it: the
// file loaded or started is the file checked.
#include <cstdio>
#include <optional>
#include <string>

#include "deployment/kit_check.h"

class HeldKitFile {
 public:
  HeldKitFile(const std::string& kitDirectory, const std::string& fileName);
  ~HeldKitFile();
  HeldKitFile(const HeldKitFile&) = delete;
  HeldKitFile& operator=(const HeldKitFile&) = delete;

  // Set when the kit does not vouch for the file; a file that is not there is left to its
  // use to report.
  const std::optional<KitFileMismatch>& Mismatch() const { return mismatch_; }

 private:
  std::FILE* file_ = nullptr;
  std::optional<KitFileMismatch> mismatch_;
};
