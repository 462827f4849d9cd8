/*
 * Builds what the tests share. TempFolder makes a uniquely named folder and removes it with
 * everything in it. Viewer starts a form that files its refusals in a vector. smallSong gives a
 * loadable starting song. formState takes a snapshot of the visible form, which gtest compares
 * with == and prints with PrintTo.
 */
#include "test_support/song_fixture.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace son::test {

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "sonview-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern itself becomes the folder's path. A
    // failure throws, so no test runs without a folder.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Owner rights are added back first, so a test that took them away still leaves a folder that
    // can be removed. Errors go to ec, so the destructor throws nothing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& name, const writer::Bytes& bytes) const {
    const std::string path = (fs::path(path_) / name).string();
    writer::writeFile(path, bytes);
    return path;
}

Viewer::Viewer() {
    // The handler is set before start, so refusals reported while starting are collected too. It
    // holds this, so they land in this Viewer's vector.
    form.onRefusal = [this](const Refusal& r) { refusals.push_back(r); };
    form.start();
}

writer::Song smallSong() {
    writer::Song song;
    // Each of the 17 fixed records gets a header named by its index, "fixed0" to "fixed16".
    for (int i = 0; i < 17; ++i) {
        song.fixed[static_cast<std::size_t>(i)].header = writer::trackHeader({.kind = 0, .name = "fixed" + std::to_string(i)});
    }
    song.patternNames[1] = "Verse";
    song.arrangement = {writer::arrangeEntry({.pattern = 1})};
    song.textBlocks[0] = "first text block";
    return song;
}

FormState formState(const SongForm& f) {
    FormState s;
    s.texts = {f.songPathLabel.caption(),  f.textCaptionLabel.caption(), f.pageCaptionLabel.caption(),
               f.startCaptionLabel.caption(), f.channelCaptionLabel.caption(), f.columnCaptionLabel.caption(),
               f.reportBox.text(),  f.patternNameBox.text(), f.patternNumberBox.text()};
    s.lists = {f.arrangementList.rows(), f.slotList.rows(), f.eventList.rows(), f.patternInfoList.rows()};
    // The note-off tick box's value is kept with the four list selections.
    s.selections = {f.arrangementList.listIndex(), f.slotList.listIndex(), f.eventList.listIndex(), f.patternInfoList.listIndex(), f.noteOffCheck.value()};
    s.buttons = {f.nextPageButton.enabled(), f.previousPageButton.enabled()};
    s.map = f.byteMap.content();
    // With no song open, chosen stays empty, so two empty forms compare equal.
    if (f.song()) s.chosen = {f.state().entry, f.state().track, f.state().page};
    return s;
}

void PrintTo(const FormState& state, std::ostream* os) {
    // For a readable failure, texts are cut to 80 characters and lists are given by row count
    // only; the buttons are not printed.
    for (const auto& text : state.texts) *os << "\n  text: " << testing::PrintToString(text.substr(0, 80));
    for (const auto& list : state.lists) *os << "\n  list of " << list.size() << " rows";
    *os << "\n  selections:";
    for (const int s : state.selections) *os << ' ' << s;
    *os << "\n  chosen entry, track, page:";
    for (const std::int64_t c : state.chosen) *os << ' ' << c;
    *os << "\n  map of " << state.map.bytes().size() << " bytes from " << state.map.start();
}

}  // namespace son::test
