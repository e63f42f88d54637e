/*
 * Tests the list of script rows and the notifications it sends to its subscribers. The fixture
 * records what it hears, so a test can compare the exact sequence after each call and see that a
 * call without effect stays silent. Other tests read rows that do not exist, read the list from
 * inside a notification, and use it from two threads at once.
 */
#include "script/script_list.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace qs {
namespace {

class ScriptListTest : public ::testing::Test {
 protected:
  ScriptListTest() {
    // Subscribing in the constructor body means heard_ already exists, although it is declared
    // after list_.
    list_.Subscribe([this](ScriptListChange change) { heard_.push_back(change); });
  }
  // The notifications since the last call.
  std::vector<ScriptListChange> Heard() { return std::exchange(heard_, {}); }

  ScriptList list_{"main"};
  std::vector<ScriptListChange> heard_;
};

using Changes = std::vector<ScriptListChange>;

TEST_F(ScriptListTest, AnnouncesOnlyRealChanges) {
  list_.SetLines({"移动:1,2", "延时:5"});
  EXPECT_EQ(Heard(), Changes{ScriptListChange::Rows});
  EXPECT_EQ(list_.Rows()[1].number, "2");
  list_.SetLines({"移动:1,2", "延时:5"});
  EXPECT_EQ(Heard(), Changes{});

  list_.Select(1);
  list_.Select(1);
  EXPECT_EQ(Heard(), Changes{ScriptListChange::Selection});
  list_.ScrollTo(1);
  list_.ScrollTo(1);
  EXPECT_EQ(Heard(), Changes{ScriptListChange::ScrollTarget});

  list_.SetLineText(0, "移动:1,2");
  list_.SetLineText(2, "past the end");
  list_.SetLineText(-1, "before the start");
  EXPECT_EQ(Heard(), Changes{});
  list_.SetLineText(0, "移动:3,4");
  EXPECT_EQ(Heard(), (Changes{{ScriptListChange::RowText, 0}}));  // names the row, not the whole list
  EXPECT_EQ(list_.LineTexts(), (std::vector<std::string>{"移动:3,4", "延时:5"}));

  // New rows clear the selection, which is a change of its own; the scroll target stays.
  list_.SetRows({{"3", "A"}});
  // Row 1 was selected above, so clearing the selection is a real change here and is announced
  // after the rows.
  EXPECT_EQ(Heard(), (Changes{ScriptListChange::Rows, ScriptListChange::Selection}));
  EXPECT_EQ(list_.SelectedRow(), -1);
  EXPECT_EQ(list_.ScrollTarget(), 1);
  list_.SetRows({{"3", "A"}});
  EXPECT_EQ(Heard(), Changes{});
  // A new number is enough for a change even when the text is the same. The selection is already
  // -1, so no second notification follows.
  list_.SetRows({{"4", "A"}});
  EXPECT_EQ(Heard(), Changes{ScriptListChange::Rows});

  list_.Clear();
  list_.Clear();
  EXPECT_EQ(Heard(), Changes{ScriptListChange::Rows});
  EXPECT_EQ(list_.RowCount(), 0);
  list_.Select(-1);
  EXPECT_EQ(Heard(), Changes{});
}

TEST_F(ScriptListTest, LineTextOfAMissingRowIsEmpty) {
  list_.SetLines({"A", "B"});
  EXPECT_EQ(list_.LineText(0), "A");
  EXPECT_EQ(list_.LineText(1), "B");
  EXPECT_EQ(list_.LineText(2), "");
  EXPECT_EQ(list_.LineText(-1), "");
  EXPECT_EQ(list_.Name(), "main");
}

TEST_F(ScriptListTest, ListenersMayReadTheListBack) {
  std::vector<int> selected;
  // The callback reads the list while being notified, which would hang if the list held a
  // non-recursive lock during the call. It also shows that the new selection is in place before
  // listeners hear of it.
  list_.Subscribe([this, &selected](ScriptListChange change) {
    if (change == ScriptListChange::Selection) selected.push_back(list_.SelectedRow());
  });
  list_.SetLines({"A", "B"});
  list_.Select(1);
  list_.Select(0);
  EXPECT_EQ(selected, (std::vector<int>{1, 0}));
}

TEST(ScriptList, RunnersAndEditorsShareTheList) {
  ScriptList list("shared");
  list.SetLines(std::vector<std::string>(100, "延时:1"));
  std::thread runner([&list] {
    for (int pass = 0; pass < 200; ++pass) {
      for (int row = 0; row < 100; ++row) {
        // The runner selects and reads but changes no text, so the final texts depend on the
        // editor alone.
        list.Select(row);
        (void)list.LineText(row);
      }
    }
  });
  std::thread editor([&list] {
    // The last round has i = 1999 and writes row 1999 % 100 = 99, hence the text expected at the
    // end.
    for (int i = 0; i < 2000; ++i) list.SetLineText(i % 100, "延时:" + std::to_string(i));
  });
  runner.join();
  editor.join();
  EXPECT_EQ(list.RowCount(), 100);
  EXPECT_EQ(list.LineText(99), "延时:1999");
}

}  // namespace
}  // namespace qs
