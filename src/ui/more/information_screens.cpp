/*
 * Shows the welcome message and the program's text pages. The pages are HTML resources, decoded to
 * text and set in a browser from pageBrowser(), which passes link clicks to the context's opener
 * and does not follow them itself. VersionHistoryScreen either opens as the history or opens on
 * the news and can switch to the history in place. The welcome and version screens close through
 * the enclosing form sheet, if there is one.
 */
#include "ui/more/information_screens.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"

namespace ui::more {

namespace {

using kit::StyleKit;

// A resource that cannot be opened gives empty bytes, so the page text is empty and no error is
// reported.
QByteArray resource(const char* name) {
    QFile file(QStringLiteral(":/more/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void fill(QWidget& widget, const gfx::Color& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, kit::toQColor(color));
    palette.setColor(QPalette::Base, kit::toQColor(color));
    palette.setColor(QPalette::Text, kit::toQColor(StyleKit::foregroundColor()));
    palette.setColor(QPalette::WindowText, kit::toQColor(StyleKit::foregroundColor()));
    palette.setColor(QPalette::Link, kit::toQColor(StyleKit::mainTintColor()));
    widget.setPalette(palette);
    // Without this a plain child widget does not paint its Window colour.
    widget.setAutoFillBackground(true);
}

void closeSheetOf(QWidget* widget) {
    if (platform::FormSheet* sheet = platform::FormSheet::of(widget)) {
        sheet->finishDone();
    }
}

}  // namespace

// All or nothing: a single byte above 0x7f empties the whole text.
QString asciiText(const QByteArray& bytes) {
    for (const char c : bytes) {
        // char may be signed: without the cast 0xE2 would read as -30 and pass the test.
        if (static_cast<unsigned char>(c) > 0x7f) {
            return {};
        }
    }
    return QString::fromLatin1(bytes);
}

QString whatsNewPage() {
    return QString::fromUtf8(resource("whats-new.html"));
}

QString versionHistoryPage() {
    // Unlike the other two pages this one is held to ASCII, so one accented letter saved as UTF-8
    // in the file would leave it blank.
    return asciiText(resource("version-history.html"));
}

QString legalPage() {
    return QString::fromUtf8(resource("legal.html"));
}

QTextBrowser* pageBrowser(const SettingsContext& context, QWidget* parent) {
    auto* browser = new QTextBrowser(parent);
    browser->setFrameShape(QFrame::NoFrame);
    // The browser no longer follows links but still emits anchorClicked, which the handler below
    // takes up.
    browser->setOpenLinks(false);
    // The desktop's own dark grey behind the page.
    browser->setStyleSheet(pageStyle(QColor(85, 85, 85)));
    // A default style sheet affects only HTML set after it, so callers set their page once this
    // function has returned.
    browser->document()->setDefaultStyleSheet(
        QStringLiteral("a { color: %1; }").arg(kit::toQColor(StyleKit::mainTintColor()).name()));
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                     [open = context.openUrl](const QUrl& address) {
                         // A click can come long after the caller's context is gone, so the lambda
                         // owns a copy of openUrl and puts it into a fresh context, whose other
                         // members keep their initial values.
                         SettingsContext c;
                         c.openUrl = open;
                         (void)c.open(address);
                     });
    return browser;
}

WelcomeScreen::WelcomeScreen(QWidget* parent) : platform::Screen(parent) {
    fill(*this, StyleKit::blueGlassColor());
    setTitle(text(QStringLiteral("__WELCOME_TO_ZORVI_PRO__")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 40, 30, 30);
    layout->setSpacing(20);
    auto* title = new QLabel(text(QStringLiteral("__WELCOME_TO_ZORVI_PRO__")), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(26);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setAccessibleName(title->text());
    layout->addWidget(title);
    for (const char* key : {"__WELCOME_MESSAGE_1__", "__WELCOME_MESSAGE_2__"}) {
        auto* message = new QLabel(text(QString::fromLatin1(key)), this);
        QFont font = message->font();
        font.setPixelSize(16);
        message->setFont(font);
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        message->setAccessibleName(message->text());
        layout->addWidget(message);
    }
    // Takes up the spare height, so the button sits at the bottom.
    layout->addStretch();
    m_getStarted = new QPushButton(text(QStringLiteral("__GET_STARTED__")), this);
    m_getStarted->setAccessibleName(m_getStarted->text());
    m_getStarted->setDefault(true);
    m_getStarted->setStyleSheet(tintButtonStyle());
    m_getStarted->setMinimumWidth(200);
    layout->addWidget(m_getStarted, 0, Qt::AlignHCenter);
    connect(m_getStarted, &QPushButton::clicked, this, &WelcomeScreen::dismiss);
}

void WelcomeScreen::dismiss() {
    // The sheet is finished before the signal goes out, and the signal is sent even when there is
    // no sheet.
    closeSheetOf(this);
    Q_EMIT dismissed();
}

VersionHistoryScreen::VersionHistoryScreen(SettingsContext context, bool isVersionHistory,
                                           QWidget* parent)
    : platform::Screen(parent), m_context(std::move(context)), m_openedAsHistory(isVersionHistory) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = pageBrowser(m_context, this);
    layout->addWidget(m_browser);
    m_historyAction = new QAction(text(QStringLiteral("__VERSION_HISTORY__")), this);
    m_getStartedAction = new QAction(text(QStringLiteral("__GET_STARTED__")), this);
    m_closeAction = new QAction(text(QStringLiteral("__CLOSE__")), this);
    connect(m_historyAction, &QAction::triggered, this,
            &VersionHistoryScreen::displayVersionHistory);
    connect(m_getStartedAction, &QAction::triggered, this, &VersionHistoryScreen::dismiss);
    connect(m_closeAction, &QAction::triggered, this, &VersionHistoryScreen::dismiss);
    // Opened as history, the setup ends here: no toolbar items, no close item and no didAppear
    // handler.
    if (m_openedAsHistory) {
        displayVersionHistory();
        return;
    }
    setTitle(text(QStringLiteral("__WHATS_NEW__")));
    m_browser->setHtml(whatsNewPage());
    m_browser->setAccessibleName(title());
    navigationItem().setToolbarItems({platform::BarItem::action(m_historyAction),
                                      platform::BarItem::flexibleSpace(),
                                      platform::BarItem::action(m_getStartedAction)});
    // The stack keeps its toolbar hidden unless a screen asks for it.
    connect(this, &platform::Screen::didAppear, this, [this] {
        // After the switch to the history a further appearance must not bring the toolbar back,
        // hence the test of m_showsHistory.
        if (platform::NavigationController* stack = navigationController();
            stack && !m_showsHistory) {
            stack->setToolbarHidden(false);
        }
    });
}

void VersionHistoryScreen::displayVersionHistory() {
    // The switch goes one way; a repeated call changes nothing.
    if (m_showsHistory) {
        return;
    }
    m_showsHistory = true;
    setTitle(text(QStringLiteral("__VERSION_HISTORY__")));
    // Coming from the news, the toolbar held this screen's "get started" action for closing. The
    // toolbar is emptied and hidden, so a close item on the right takes over that role.
    if (!m_openedAsHistory) {
        navigationItem().setToolbarItems({});
        if (platform::NavigationController* stack = navigationController()) {
            stack->setToolbarHidden(true);
        }
        navigationItem().setRightItem(m_closeAction);
    }
    m_browser->setHtml(versionHistoryPage());
    m_browser->setAccessibleName(title());
}

void VersionHistoryScreen::dismiss() {
    closeSheetOf(this);
}

LegalScreen::LegalScreen(SettingsContext context, QWidget* parent) : platform::Screen(parent) {
    setTitle(text(QStringLiteral("LEGAL")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = pageBrowser(context, this);
    // Replaces the grey style that pageBrowser() has set.
    m_browser->setStyleSheet(pageStyle(kit::toQColor(StyleKit::backgroundColor())));
    m_browser->setAccessibleName(title());
    // LEGAL_INFO is treated as plain text and escaped, while the page is already HTML. The page is
    // appended after arg() has run, so a "%1" inside it stays as it is.
    m_browser->setHtml(
        QStringLiteral("<p>%1</p>").arg(text(QStringLiteral("LEGAL_INFO")).toHtmlEscaped()) +
        legalPage());
    layout->addWidget(m_browser);
}

}  // namespace ui::more
