#include "tests/support/song_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace son::test {

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "sonview-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& name, const writer::Bytes& bytes) const {
    const std::string path = (fs::path(path_) / name).string();
    writer::writeFile(path, bytes);
    return path;
}

Viewer::Viewer() {
    form.onRefusal = [this](const Refusal& r) { refusals.push_back(r); };
    form.Form_Load();
}

void Viewer::load(const std::string& path) {
    const fs::path p(path);
    form.Dir1.setPath(p.parent_path().string());
    form.File1.setFileName(p.filename().string());
}

writer::Song smallSong() {
    writer::Song song;
    for (int i = 0; i < 17; ++i) {
        song.fixed[static_cast<std::size_t>(i)].header = writer::trackHeader({.kind = 0, .name = "fixed" + std::to_string(i)});
    }
    song.patternNames[1] = "Verse";
    song.arrangement = {writer::arrangeEntry({.pattern = 1})};
    song.textBlocks[0] = "first text block";
    return song;
}

FormState formState(const Form1& f) {
    FormState s;
    s.texts = {f.Label1.caption(), f.Label2.caption(), f.Label3.caption(), f.Label4.caption(), f.Label5.caption(),
               f.Label6.caption(), f.Text1.text(),     f.Text2.text(),     f.Text3.text()};
    s.lists = {f.List1.rows(), f.List2.rows(), f.List3.rows(), f.List4.rows()};
    s.selections = {f.List1.listIndex(), f.List2.listIndex(), f.List3.listIndex(), f.List4.listIndex(), f.Check1.value()};
    s.buttons = {f.Command1.enabled(), f.Command2.enabled()};
    s.cells = f.Picture1.cells();
    return s;
}

}  // namespace son::test
