#include <gtest/gtest.h>

#include <string>

#include "launcher/model_table.h"
#include "tests/unit/launcher/expected_model_rows.h"

namespace {

// The table generated from model_table.txt holds the product's rows, in their order, and
// nothing else.
TEST(ModelTableTest, GeneratedTableHoldsExactlyTheProductRowsInOrder) {
  ASSERT_EQ(ModelTable.size(), kExpectedModelRows.size());
  for (size_t i = 0; i < ModelTable.size(); ++i) {
    const ModelRow& row = ModelTable[i];
    const ExpectedModelRow& expected = kExpectedModelRows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_STREQ(row.BoardCode, expected.board);
    EXPECT_STREQ(row.ModelCode, expected.model);
    EXPECT_STREQ(row.TargetVersion, expected.targetVersion);
    if (expected.image != nullptr) {
      EXPECT_STREQ(row.ImageName, expected.image);
      EXPECT_TRUE(row.ByEcFirmwareVersion.empty());
      continue;
    }
    EXPECT_EQ(row.ImageName, nullptr);
    ASSERT_EQ(row.ByEcFirmwareVersion.size(), 2u);
    EXPECT_EQ(row.ByEcFirmwareVersion[0].EcFirmwareVersion, 1610);
    EXPECT_STREQ(row.ByEcFirmwareVersion[0].ImageName, "R341");
    EXPECT_EQ(row.ByEcFirmwareVersion[1].EcFirmwareVersion, 1608);
    EXPECT_STREQ(row.ByEcFirmwareVersion[1].ImageName, "R528");
  }
}

}  // namespace
