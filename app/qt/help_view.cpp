/*
 * Shows the help pages built into the program's resources in a text browser that handles its own
 * links: qrc links open in place, the "sonview:about" link calls showAbout, and any other link is
 * ignored.
 */
#include "app/qt/help_view.h"

#include <QTextBrowser>
#include <QUrl>

#include "app/song_form.h"

namespace son::qt {
namespace {

QUrl startPage() { return QUrl(QString("qrc:/help/") + browserPage); }

}  // namespace

HelpView::HelpView(std::function<void()> showAbout) : browser_(new QTextBrowser) {
    browser_->setObjectName("helpBrowser");
    // With both off, a clicked link only reaches the anchorClicked handler below.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setTabChangesFocus(true);
    browser_->setAcceptDrops(false);
    QTextBrowser* browser = browser_;
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser, showAbout = std::move(showAbout)](const QUrl& url) {
        if (url.scheme() == "qrc") browser->setSource(url);
        if (url == QUrl("sonview:about")) showAbout();
    });
}

QWidget* HelpView::widget() { return browser_; }

void HelpView::showStart() { browser_->setSource(startPage()); }

void HelpView::showIfEmpty() {
    // Keeps whatever page the user had open; only a browser that shows nothing is sent to the
    // start page.
    if (browser_->source().isEmpty()) showStart();
}

}  // namespace son::qt
