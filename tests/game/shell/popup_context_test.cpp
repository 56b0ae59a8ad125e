/*
 * Checks the table that gives each popup id its resource path and opening rules. One test reads
 * the shipped table and expects a row for each id, in id order; the other feeds in faulty text and
 * expects a full table with defaults plus an error report.
 */
#include "game/shell/popup_context.h"

#include <gtest/gtest.h>

#include <set>

namespace com::ostrevan::system {
namespace {

TEST(PopupContextTable, ShipsOneReadableRowPerPopupInIdOrder) {
  std::string error;
  auto rows = loadPopupContexts();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(POPUP_COUNT));
  std::set<std::string> paths;
  for (int id = 0; id < POPUP_COUNT; ++id) {
    EXPECT_EQ(rows[id].popupId(), id);
    // rfind with start 0 can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(rows[id].filePath().rfind("Popups/", 0), 0u) << id;
    paths.insert(rows[id].filePath());
  }
  EXPECT_EQ(paths.size(), static_cast<std::size_t>(POPUP_COUNT)) << "every popup has its own resource path";
  EXPECT_EQ(rows[11].filePath(), "Popups/Error");
  EXPECT_EQ(rows[19].filePath(), "Popups/LoadPopup");
}

TEST(PopupContextTable, BadRowsKeepTheirDefaultsAndAreReported) {
  std::string error;
  // Row 0 is good, row 1 has an id beyond the table, and row 2 has a number for its path. Row 2
  // still names id 4, so that entry falls back to "Popups/4".
  auto rows = readPopupContexts(R"([
    {"_filePath": "Popups/A", "_popupId": 3, "_closeAllOnOpen": false, "_minSystemMemory": 2048},
    {"_filePath": "Popups/B", "_popupId": 77},
    {"_filePath": 5, "_popupId": 4}
  ])", &error);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(POPUP_COUNT));
  EXPECT_EQ(rows[3].filePath(), "Popups/A");
  EXPECT_FALSE(rows[3].closeAllOnOpen());
  EXPECT_EQ(rows[3].minSystemMemory(), 2048);
  EXPECT_EQ(rows[4].filePath(), "Popups/4");
  EXPECT_EQ(rows[4].popupId(), 4);
  EXPECT_TRUE(rows[4].closeAllOnOpen());
  EXPECT_EQ(rows[4].minSystemMemory(), 1024);
  EXPECT_NE(error.find("row 1"), std::string::npos);
  EXPECT_NE(error.find("row 2"), std::string::npos);

  readPopupContexts("not json", &error);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace com::ostrevan::system
