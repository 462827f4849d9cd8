// The list box: rows, selection and the two counters a renderer follows.
#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/controls.h"

namespace son::tk {
namespace {

TEST(ListBox, SettingTheRowsReplacesThemAndClearsTheSelection) {
    ListBox list;
    list.addItem("old");
    list.setListIndex(0);
    list.setRows({"one", "two", "three"});
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(list.listIndex(), -1);
    list.clear();
    EXPECT_EQ(list.listCount(), 0);
}

TEST(ListBox, ASelectionChangesTheRevisionButNotTheRows) {
    ListBox list;
    list.setRows({"one", "two"});
    const auto rows = list.rowsRevision();
    const auto revision = list.revision();
    int clicks = 0;
    list.onClick = [&] {
        ++clicks;
        EXPECT_EQ(list.listIndex(), 1) << "the handler runs after the selection is set";
    };
    list.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(list.revision(), revision);
    EXPECT_EQ(list.rowsRevision(), rows);
    for (const auto change : {+[](ListBox& l) { l.addItem("x"); }, +[](ListBox& l) { l.setRows({"y"}); },
                              +[](ListBox& l) { l.clear(); }}) {
        const auto before = list.rowsRevision();
        change(list);
        EXPECT_GT(list.rowsRevision(), before);
    }
}

TEST(ListBox, AnIndexOutsideTheRowsIsRefused) {
    ListBox list;
    list.setRows({"one"});
    EXPECT_THROW(list.setListIndex(1), std::out_of_range);
    EXPECT_THROW(list.setListIndex(-1), std::out_of_range);
    EXPECT_EQ(list.listIndex(), -1);
}

}  // namespace
}  // namespace son::tk

namespace son::tk {
namespace {

// Two readers of one control each see every change: reading does not take it from the other.
TEST(ChangeWatch, EachReaderSeesEveryChange) {
    ListBox box;
    ChangeWatch list, hint;
    EXPECT_TRUE(list.changed(box));  // the first look
    EXPECT_TRUE(hint.changed(box));
    EXPECT_FALSE(list.changed(box));
    box.addItem("row");
    EXPECT_TRUE(list.changed(box));
    EXPECT_TRUE(hint.changed(box));
    EXPECT_FALSE(hint.changed(box));
    box.clear();
    EXPECT_TRUE(hint.changed(box));
    EXPECT_TRUE(list.changed(box));
}

}  // namespace
}  // namespace son::tk
