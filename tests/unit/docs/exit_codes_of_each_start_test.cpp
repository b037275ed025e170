// The deploying guide's list of the codes each start can end with is the code's list, row
// for row, and names only codes of the one table, each of them somewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "deployment/exit_codes.h"

namespace {

std::set<std::string> GuideRows() {
  std::ifstream guide(std::string(KF_SOURCE_DIR) + "/docs/deploying.md");
  EXPECT_TRUE(guide);
  std::set<std::string> rows;
  for (std::string line; std::getline(guide, line);) {
    if (line.rfind("| `Quillon.exe", 0) == 0 || line.rfind("| `KorrinFlash.exe", 0) == 0) {
      if (line.find(" | 0, ") != std::string::npos) rows.insert(line);
    }
  }
  return rows;
}

std::set<int> Codes(const char* list) {
  std::set<int> codes;
  std::istringstream in(list);
  for (std::string code; std::getline(in, code, ',');) codes.insert(std::stoi(code));
  return codes;
}

TEST(ExitCodesOfEachStartTest, TheGuideListsTheCodesOfEachStart) {
  std::set<std::string> expected;
  for (const StartExitCodes& start : ExitCodesOfEachStart) {
    expected.insert(std::string("| `") + start.start + "` | " + start.codes + " |");
  }
  EXPECT_EQ(GuideRows(), expected);
}

TEST(ExitCodesOfEachStartTest, EachListedCodeIsInTheTableAndEachCodeOfTheTableIsListed) {
  std::set<int> table;
  for (const ExitCodeRow& row : ExitCodeTable) table.insert(row.code);
  std::set<int> listed;
  for (const StartExitCodes& start : ExitCodesOfEachStart) {
    for (const int code : Codes(start.codes)) {
      EXPECT_EQ(table.count(code), 1u) << start.start << ": " << code;
      listed.insert(code);
    }
  }
  EXPECT_EQ(listed, table);
}

}  // namespace
