// The plain controls: the list box's rows, selection and the two counters a renderer follows, the
// status line's notes, and what each reader of the controls sees change.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "toolkit/controls.h"

namespace son::tk {
namespace {

TEST(ListBox, SettingTheRowsReplacesThemAndClearsTheSelection) {
    ListBox list;
    list.addItem("old");
    list.click(0);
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
    std::vector<int> clicked;
    list.onClick = [&](int row) {
        clicked.push_back(row);
        EXPECT_EQ(list.listIndex(), row) << "the handler runs after the selection is set";
    };
    list.click(1);
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_GT(list.revision(), revision);
    EXPECT_EQ(list.rowsRevision(), rows);
    for (const auto change : {+[](ListBox& l) { l.addItem("x"); }, +[](ListBox& l) { l.setRows({"y"}); },
                              +[](ListBox& l) { l.clear(); }}) {
        const auto before = list.rowsRevision();
        change(list);
        EXPECT_GT(list.rowsRevision(), before);
    }
}

// What the program selects is shown, and sets off no handler: a found row chosen by the form
// does not run through the handlers of the lists that follow from it.
TEST(ListBox, ASelectionByTheProgramRunsNoHandler) {
    ListBox list;
    list.setRows({"one", "two"});
    int clicks = 0;
    list.onClick = [&](int) { ++clicks; };
    const auto revision = list.revision();
    list.select(1);
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_GT(list.revision(), revision);
    list.select(-1);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(clicks, 0);
}

TEST(ListBox, AnIndexOutsideTheRowsIsRefused) {
    ListBox list;
    list.setRows({"one"});
    EXPECT_THROW(list.click(1), std::out_of_range);
    EXPECT_THROW(list.click(-1), std::out_of_range);
    EXPECT_THROW(list.select(1), std::out_of_range);
    EXPECT_THROW(list.select(-2), std::out_of_range);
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

// A note replaces a note or nothing; a warning or an error stays until it is replaced on purpose.
TEST(StatusLine, ANoteReplacesOnlyANote) {
    struct Case {
        StatusLine::Kind before;
        bool replaced;
    };
    for (const Case c : {Case{StatusLine::Kind::note, true}, Case{StatusLine::Kind::warning, false},
                         Case{StatusLine::Kind::error, false}}) {
        StatusLine line;
        line.show("before", c.before);
        line.replaceNote("after");
        EXPECT_EQ(line.text(), c.replaced ? "after" : "before");
        EXPECT_EQ(line.kind(), c.replaced ? StatusLine::Kind::note : c.before);
        line.replaceNote("");
        EXPECT_EQ(line.text().empty(), c.replaced);
    }
}

}  // namespace
}  // namespace son::tk
