#pragma once
// A fresh folder per test, removed with everything in it afterwards.
#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void WriteTextFile(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace simtest
