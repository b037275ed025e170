/*
 * Compares the generated model table with the separately written expected rows, position by
 * position, so a missing, extra, changed or moved row fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "launcher/model_table.h"
#include "tests/unit/launcher/expected_model_rows.h"

namespace {

// The table generated from model_table.txt holds the product's rows, in their order, and
// nothing else.
TEST(ModelTableTest, GeneratedTableHoldsExactlyTheProductRowsInOrder) {
  // Stops the test on a size mismatch, because the loop uses one index for both tables and would
  // run past the shorter one.
  ASSERT_EQ(ModelTable.size(), kExpectedModelRows.size());
  for (size_t i = 0; i < ModelTable.size(); ++i) {
    const ModelRow& row = ModelTable[i];
    const ExpectedModelRow& expected = kExpectedModelRows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_STREQ(row.BoardCode, expected.board);
    EXPECT_STREQ(row.ModelCode, expected.model);
    EXPECT_STREQ(row.ImageName, expected.image);  // two nullptrs are equal
    EXPECT_STREQ(row.TargetVersion, expected.targetVersion);
    // The same guard for the nested version list, which is empty in rows with a fixed image.
    ASSERT_EQ(row.ByEcFirmwareVersion.size(), expected.byEcFirmwareVersion.size());
    for (size_t k = 0; k < row.ByEcFirmwareVersion.size(); ++k) {
      EXPECT_EQ(row.ByEcFirmwareVersion[k].EcFirmwareVersion, expected.byEcFirmwareVersion[k].version);
      EXPECT_STREQ(row.ByEcFirmwareVersion[k].ImageName, expected.byEcFirmwareVersion[k].image);
    }
  }
}

}  // namespace
