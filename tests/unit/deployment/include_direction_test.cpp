// The deployment modes sit on top of the programs' engine and platform, and the programs
// reach them only through the headers at the top of deployment/: an include that breaks
// this order fails here, naming the file and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;
  int line;
  std::string path;
};

std::vector<Include> ProjectIncludesUnder(const std::string& folder) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> includes;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(KF_SOURCE_DIR) / folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    std::smatch match;
    for (int line = 1; std::getline(in, text); ++line) {
      if (std::regex_search(text, match, kInclude)) {
        includes.push_back({fs::relative(entry.path(), KF_SOURCE_DIR).string(), line, match[1]});
      }
    }
  }
  return includes;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A header at the top of deployment/, not one of its implementation's.
bool IsInterfaceHeader(const std::string& path) {
  return StartsWith(path, "deployment/") && path.find('/', std::string("deployment/").size()) == std::string::npos;
}

TEST(IncludeDirectionTest, EngineAndPlatformIncludeNothingOfTheDeploymentModes) {
  for (const char* folder : {"flasher/engine", "platform", "protocol"}) {
    for (const Include& include : ProjectIncludesUnder(folder)) {
      EXPECT_FALSE(StartsWith(include.path, "deployment/")) << include.file << ":" << include.line << " " << include.path;
    }
  }
}

TEST(IncludeDirectionTest, ProgramsIncludeOnlyTheInterfaceHeadersOfTheDeploymentModes) {
  for (const char* folder : {"flasher/app", "launcher"}) {
    for (const Include& include : ProjectIncludesUnder(folder)) {
      if (!StartsWith(include.path, "deployment/")) continue;
      EXPECT_TRUE(IsInterfaceHeader(include.path)) << include.file << ":" << include.line << " " << include.path;
    }
  }
}

TEST(IncludeDirectionTest, DeploymentModesIncludeNothingOfThePrograms) {
  for (const Include& include : ProjectIncludesUnder("deployment")) {
    EXPECT_FALSE(StartsWith(include.path, "flasher/app/") || StartsWith(include.path, "launcher/"))
        << include.file << ":" << include.line << " " << include.path;
  }
}

}  // namespace
