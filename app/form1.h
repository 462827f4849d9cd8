// The one window of the viewer as plain C++: its controls, its start-up and its handlers. The Qt
// window renders these controls and forwards the user's events to these handlers; sondump and
// the tests drive the same handlers directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "song/refusal.h"
#include "song/song_tables.h"
#include "toolkit/chooser.h"
#include "toolkit/controls.h"
#include "toolkit/drawing_surface.h"
#include "views/field_text.h"

namespace son {

inline constexpr const char* patternColumnsCaption = "Track   Name     Inst.   Ch  Tp Vel Ghost";
inline constexpr const char* browserPage = "PembrixLink00.htm";
inline constexpr const char* startFolder = "/";

class Form1 {
public:
    // The form works on the run's one set of song tables.
    explicit Form1(SongTables& tables);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Handlers, named by control and event.
    void Form_Load();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void List1_Click();
    void List2_Click();
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();

    // The views, named by what they draw.
    void L2display(int Pat, int ix);
    void L3display(int track);
    void kdisplay(const std::string& fln, std::int64_t kstart, int kwrap);

    SongTables& tables;
    NoteNames noteNames;

    tk::DriveList Drive1;
    tk::FolderList Dir1;
    tk::FileList File1;
    tk::ListBox List1, List2, List3, List4;
    tk::Label Label1;
    tk::Label Label2{"text-range bytes only display"};
    tk::Label Label3{"No File Selected"};
    tk::Label Label4;
    tk::Label Label5{"Channel Instruments"};
    tk::Label Label6{patternColumnsCaption};
    tk::TextBox Text1, Text2, Text3;
    tk::DrawingSurface Picture1;
    tk::PushButton Command1{"Next Kilobyte"};
    tk::PushButton Command2{"Previous Kilobyte"};
    tk::CheckBox Check1{"Display NoteOff Events", 1};

    // Where a refused file or an unreadable page goes: the window shows it, sondump prints it.
    std::function<void(const Refusal&)> onRefusal;

private:
    void refuse(const Refusal& refusal);
    void showPage(std::int64_t page);
    void drawMap(const std::vector<std::uint8_t>& bytes, std::int64_t kstart, int kwrap);
    void setPagingButtons(std::int64_t length);
};

}  // namespace son
