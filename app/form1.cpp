#include "app/form1.h"

#include "song/song_layout.h"
#include "song/song_load.h"
#include "song/song_shape.h"
#include "views/byte_map.h"
#include "views/event_list.h"
#include "views/pattern_view.h"

namespace son {

Form1::Form1(SongTables& t) : tables(t) {
    Drive1.onChange = [this] { Drive1_Change(); };
    Dir1.onChange = [this] { Dir1_Change(); };
    File1.onClick = [this] { File1_Click(); };
    List1.onClick = [this] { List1_Click(); };
    List2.onClick = [this] { List2_Click(); };
    Check1.onClick = [this] { Check1_Click(); };
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
}

void Form1::Form_Load() {
    Dir1.setPath(startFolder);
    buildNoteNames(noteNames);
}

void Form1::Drive1_Change() { Dir1.setPath(Drive1.drive()); }

void Form1::Dir1_Change() { File1.setPath(Dir1.path()); }

// The load. The whole file is read and checked first: a refused file changes nothing, neither
// the tables nor any control.
void Form1::File1_Click() {
    const std::string path = tk::joinPath(Dir1.path(), File1.fileName());
    auto read = readSong(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) return refuse(*refusal);
    const SongImage& image = std::get<SongImage>(read);

    Command1.setEnabled(false);
    Command2.setEnabled(false);
    const LoadTexts texts = loadSong(tables, path, image);
    Label1.setCaption(tables.songPath);
    Label3.setCaption("");
    Label5.setCaption(texts.channelCaption);
    Text1.setText(texts.report);
    List1.clear();
    for (const auto& row : texts.arrangeRows) List1.addItem(row);

    // Entry 1 is shown; a song without entries has only row 0 to show.
    const int entry = image.shape.arrangeCount >= 1 ? 1 : 0;
    List1.setListIndex(entry);
    L2display(tables.arrange[1][entry], entry);
    kdisplay(tables.songPath, layout::textBlockPos(image.shape.arrangeCount), bytemap::cellsPerRow);
    setPagingButtons(static_cast<std::int64_t>(image.bytes.size()));
}

void Form1::List1_Click() {
    const int k = List1.listIndex();
    L2display(tables.arrange[1][k], k);
}

void Form1::List2_Click() {
    const int r = List2.listIndex();
    const int k = List1.listIndex();
    if (k < 0) return;  // no arrangement entry chosen: no pattern to take a track from
    tables.curTrack = tables.slotTrack[r + 1][tables.arrange[1][k]];
    L3display(tables.curTrack);
}

void Form1::Check1_Click() {
    if (tables.curTrack < tables.trackCount) L3display(tables.curTrack);
}

void Form1::Command1_Click() { showPage(tables.pageNo + 1); }

void Form1::Command2_Click() { showPage(tables.pageNo > 1 ? tables.pageNo - 1 : tables.pageNo); }

void Form1::L2display(int Pat, int ix) {
    const PatternView view = patternView(tables, Pat, ix);
    List2.clear();
    Text3.setText(view.number);
    Text2.setText(view.name);
    List4.clear();
    for (const auto& row : view.infoRows) List4.addItem(row);
    for (const auto& row : view.slotRows) List2.addItem(row);
}

void Form1::L3display(int track) {
    List3.clear();
    for (auto& row : eventRows(tables, noteNames, track, Check1.value() == 1)) List3.addItem(std::move(row));
}

// The map reads the file anew each time. A file that cannot be read leaves the map and its
// captions as they were.
void Form1::kdisplay(const std::string& fln, std::int64_t kstart, int kwrap) {
    auto read = readKilobyte(fln, kstart);
    if (auto* refusal = std::get_if<Refusal>(&read)) return refuse(*refusal);
    drawMap(std::get<FileKilobyte>(read).bytes, kstart, kwrap);
}

// A page is read before anything changes, so an unreadable file keeps the page number, the map,
// its captions and the buttons as they were.
void Form1::showPage(std::int64_t page) {
    const std::int64_t start = pageStart(page);
    auto read = readKilobyte(tables.songPath, start);
    if (auto* refusal = std::get_if<Refusal>(&read)) return refuse(*refusal);
    const FileKilobyte& kilobyte = std::get<FileKilobyte>(read);

    Command1.setEnabled(false);
    Command2.setEnabled(false);
    tables.pageNo = static_cast<std::int32_t>(page);
    Label3.setCaption(pageCaption(kilobyte.length, page));
    drawMap(kilobyte.bytes, start, bytemap::cellsPerRow);
    setPagingButtons(kilobyte.length);
}

void Form1::drawMap(const std::vector<std::uint8_t>& bytes, std::int64_t kstart, int kwrap) {
    Label4.setCaption(startCaption(kstart));
    Label2.setCaption(drawByteMap(Picture1, bytes, kwrap));
}

// "Next" while a later page exists, "Previous" from page 2 on.
void Form1::setPagingButtons(std::int64_t length) {
    Command1.setEnabled(tables.pageNo < pageCount(length));
    Command2.setEnabled(tables.pageNo > 1);
}

void Form1::refuse(const Refusal& refusal) {
    if (onRefusal) onRefusal(refusal);
}

}  // namespace son
