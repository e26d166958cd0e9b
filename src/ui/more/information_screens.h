#pragma once

#include <QByteArray>
#include <QString>

#include "ui/more/settings_screen.h"

class QLabel;
class QPushButton;
class QTextBrowser;

namespace ui::more {

// The pages that come with the program (Qt resources); empty when missing. The version
// history is read as 7-bit ASCII: a page with any other byte loads as nothing.
QString whatsNewPage();
QString versionHistoryPage();
QString legalPage();
// `bytes` as ASCII text; empty when a byte is not 7-bit.
QString asciiText(const QByteArray& bytes);

// A page of HTML in a browser view whose links open in the desktop's browser.
QTextBrowser* pageBrowser(const SettingsContext& context, QWidget* parent);

// The greeting of a fresh installation's first start, presented as a sheet.
class WelcomeScreen : public platform::Screen {
    Q_OBJECT
public:
    explicit WelcomeScreen(QWidget* parent = nullptr);
    QPushButton& getStartedButton() const { return *m_getStarted; }
    // Closes the sheet the screen is in.
    void dismiss();

Q_SIGNALS:
    void dismissed();

private:
    QPushButton* m_getStarted = nullptr;  // child
};

// What's new after an update (with a way on to the version history and a button to
// start), or the version history itself (pushed from the More screen).
class VersionHistoryScreen : public platform::Screen {
    Q_OBJECT
public:
    VersionHistoryScreen(SettingsContext context, bool isVersionHistory, QWidget* parent = nullptr);

    bool showsVersionHistory() const { return m_showsHistory; }
    QTextBrowser& browser() const { return *m_browser; }
    QAction& versionHistoryAction() const { return *m_historyAction; }
    QAction& getStartedAction() const { return *m_getStartedAction; }
    QAction& closeAction() const { return *m_closeAction; }

    // Shows the version history (once; the change is one way).
    void displayVersionHistory();
    // Closes the sheet the screen is in.
    void dismiss();

private:
    SettingsContext m_context;
    bool m_openedAsHistory;
    bool m_showsHistory = false;
    QTextBrowser* m_browser = nullptr;  // children
    QAction* m_historyAction = nullptr;
    QAction* m_getStartedAction = nullptr;
    QAction* m_closeAction = nullptr;
};

// Our licence and the licences of the libraries, sound banks and fonts we ship.
class LegalScreen : public platform::Screen {
    Q_OBJECT
public:
    explicit LegalScreen(SettingsContext context, QWidget* parent = nullptr);
    QTextBrowser& browser() const { return *m_browser; }

private:
    QTextBrowser* m_browser = nullptr;  // child
};

}  // namespace ui::more
