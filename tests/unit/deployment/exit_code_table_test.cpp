// The deploying guide's table of exit codes for deployment tools and ExitCodeTable hold the same
// rows, word for word: a code added, changed or dropped on one side shows here.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>

#include "deployment/exit_codes.h"

namespace {

// The rows of the table under the guide's heading "### Exit codes for deployment tools".
std::set<std::string> GuideRows() {
  std::ifstream guide(KF_DEPLOYING_GUIDE_PATH);
  EXPECT_TRUE(guide) << KF_DEPLOYING_GUIDE_PATH;
  std::set<std::string> rows;
  bool inSection = false;
  for (std::string line; std::getline(guide, line);) {
    if (line.rfind("### ", 0) == 0) inSection = line == "### Exit codes for deployment tools";
    if (inSection && line.size() > 2 && line.rfind("| ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[2]))) {
      rows.insert(line);
    }
  }
  return rows;
}

TEST(ExitCodeTableTest, DeployingGuideShowsExactlyTheRowsOfTheTable) {
  std::set<std::string> expected;
  for (const ExitCodeRow& row : ExitCodeTable) {
    expected.insert("| " + std::to_string(row.code) + " | " + row.program + " | " + row.meaning + " | " + row.action +
                    " |");
  }
  EXPECT_EQ(GuideRows(), expected);
}

}  // namespace
