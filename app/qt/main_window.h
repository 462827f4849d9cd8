// The window: draws the form's controls with Qt widgets at their places and forwards the user's
// events to the form's handlers. After each handler it brings the widgets in line with the
// controls that changed. It knows nothing of songs or views.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>

#include "app/form1.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class QTextBrowser;

namespace son::qt {

class ByteMapWidget;

class MainWindow : public QWidget {
public:
    explicit MainWindow(Form1& form);

    // Start-up: places the window, shows the local page, then runs the form's own start-up.
    void formLoad();
    // Points the chooser at the song's folder and clicks its name, as a user would.
    void openSong(const std::string& path);

    // The message of the last refused file or unreadable page, for the user (and the tests).
    [[nodiscard]] const QString& lastMessage() const { return lastMessage_; }

    // Brings every widget in line with the form's controls.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ListWidget {
        QListView* view;
        QStringListModel* model;
    };

    void buildControls();
    void connectEvents();
    void placeControls();
    ListWidget makeList(const char* name);
    void syncList(const tk::ListBox& box, const ListWidget& list);
    void syncChooser();
    void showRefusal(const Refusal& refusal);
    bool changed(const tk::Control& control);
    template <class Handler>
    void forward(Handler&& handler);

    Form1& form_;
    std::map<const tk::Control*, std::uint64_t> seen_;
    bool syncing_ = false;
    int fileRowBeforePress_ = -1;
    QString lastMessage_;

    QComboBox* drive1_ = nullptr;
    QListWidget* dir1_ = nullptr;
    QListWidget* file1_ = nullptr;
    ListWidget list1_{}, list2_{}, list3_{}, list4_{};
    QLabel *label1_ = nullptr, *label2_ = nullptr, *label3_ = nullptr, *label4_ = nullptr, *label5_ = nullptr,
           *label6_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QLineEdit *text2_ = nullptr, *text3_ = nullptr;
    ByteMapWidget* picture1_ = nullptr;
    QPushButton *command1_ = nullptr, *command2_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QTextBrowser* webBrowser1_ = nullptr;
};

}  // namespace son::qt
