// What the tests share: a temporary folder for song files, and a viewer: a form, started, with
// the refusals it reports collected.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/song_form.h"
#include "song_writer/song_writer.h"

namespace son::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    // Writes bytes as the file name in this folder; returns its full path.
    std::string write(const std::string& name, const writer::Bytes& bytes) const;

private:
    std::string path_;
};

struct Viewer {
    Viewer();

    SongForm form;
    std::vector<Refusal> refusals;

    // The tables of the song shown; a test that reads them has loaded one.
    [[nodiscard]] const SongTables& tables() const { return form.song()->tables(); }
};

// A small song that loads: one arrangement entry for pattern 1, named fixed records, no
// loaded tracks. Tests change what they are about.
[[nodiscard]] writer::Song smallSong();

// Everything a user can see of the form but the status line, for comparing before and after
// (a refusal changes only the status line).
struct FormState {
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> lists;
    std::vector<int> selections;
    std::vector<bool> buttons;
    ByteMapModel map;
    std::vector<std::int64_t> chosen;  // the open song's entry, track and page
    friend bool operator==(const FormState&, const FormState&) = default;
};
[[nodiscard]] FormState formState(const SongForm& form);
void PrintTo(const FormState& state, std::ostream* os);

}  // namespace son::test
