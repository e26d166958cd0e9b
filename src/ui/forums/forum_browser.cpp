/*
 * Shows the forum in an embedded web surface with a toolbar, and swaps the page for a loading or
 * error panel when there is nothing to show. home() starts a load, and the surface's handlers
 * report back: successes and failures drive the faces and the silent retries, and navigations pass
 * through decide(). A song link is imported after two separate reports, the refused navigation and
 * the click with its original text, have been paired by matchClicks(). Login forms are filled and
 * remembered through the login service, whose answers may arrive after the browser is gone.
 */
#include "ui/forums/forum_browser.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "ui/forums/external_links.h"
#include "ui/forums/forum_login.h"
#include "ui/forums/login_scripts.h"
#include "ui/forums/navigation_filter.h"
#include "ui/forums/page_graphics.h"
#include "ui/forums/web_engine_loader.h"
#include "ui/kit/bar_button.h"
#include "ui/kit/localized_text.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/alert.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/popup_placement.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"

namespace ui::forums {
namespace {

using ui::kit::StyleKit;

using kit::text;

// The engine's code of a load that a newer one, or a refused navigation, replaced.
constexpr int kAbortedLoad = -3;

// Gives clicks the same encoded form that decide() stores for refused navigations, so the two can
// be compared as plain strings. An address that QUrl cannot parse comes out empty.
QString normalized(const QString& address) {
    return QUrl(address).toString(QUrl::FullyEncoded);
}

QAbstractButton* toolButton(QWidget* owner, const QImage& image, const char* nameKey,
                            std::function<void()> action) {
    auto button = ui::kit::barButtonItemWithCustomImage(image, std::move(action));
    button->setAccessibleName(text(nameKey));
    button->setToolTip(text(nameKey));
    button->setParent(owner);
    // The parent set just above owns the button from here on, so the smart pointer has to let go
    // of it.
    return button.release();
}

}  // namespace

ForumBrowser::ForumBrowser(ForumBrowserRole role, ForumBrowserServices services, QWidget* parent)
    : Screen(parent), m_role(role), m_services(std::move(services)) {
    setTitle(text("__FORUMS__"));
    setAccessibleName(text("__FORUMS__"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ui::kit::toQColor(StyleKit::tableViewCellBackgroundColor()));
    setPalette(colors);

    preparePageGraphics();
    ui::web_engine::SurfaceSetup setup;
    setup.storageFolder = m_services.storageFolder.isEmpty() ? standardForumStorageFolder()
                                                             : m_services.storageFolder;
    setup.bridgeScript = bridgeScript();
    setup.background = Qt::darkGray;
    setup.accessibleName = text("forums.page");
    m_surface = m_services.makeSurface(this, setup, surfaceHandlers());

    // The loading and error faces stand in a panel of their own in place of the page.
    m_panel = new QWidget(this);
    m_spinner = new QProgressBar(m_panel);
    // A range of 0 to 0 makes the bar a busy indicator without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedWidth(120);
    m_spinner->setAccessibleName(text("forums.loading"));
    m_errorLabel = new QLabel(text("FORUMS_CONNECTION_ERROR"), m_panel);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setFont(StyleKit::mediumTextFont());
    ui::kit::setTextColor(*m_errorLabel, StyleKit::foregroundDarkColor());
    m_retry = new QPushButton(text("RETRY"), m_panel);
    m_retry->setFont(StyleKit::mediumTextFont());
    m_retry->setAccessibleName(text("RETRY"));
    connect(m_retry, &QPushButton::clicked, this, &ForumBrowser::home);

    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(40, 0, 40, 0);
    panel->addStretch(1);
    panel->addWidget(m_spinner, 0, Qt::AlignHCenter);
    panel->addWidget(m_errorLabel);
    panel->addSpacing(12);
    panel->addWidget(m_retry, 0, Qt::AlignHCenter);
    panel->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Page and panel share the same stretch, and setFace shows one of them at a time, so the
    // visible one fills the screen.
    layout->addWidget(m_surface->widget(), 1);
    layout->addWidget(m_panel, 1);

    buildToolbar();
    connect(this, &Screen::didAppear, this, &ForumBrowser::onAppeared);
    // Comes last because the handlers and setFace use the panel and toolbar buttons made above.
    // The first faceChanged is emitted in here, before a caller can connect to it.
    home();
}

ForumBrowser::~ForumBrowser() {
    // The page goes while this browser is whole, with nothing left that calls back here.
    m_surface.reset();
}

ui::web_engine::SurfaceHandlers ForumBrowser::surfaceHandlers() {
    ui::web_engine::SurfaceHandlers handlers;
    // The handlers hold a bare `this`, which is why the destructor drops the surface before
    // anything else of the browser goes.
    handlers.allowNavigation = [this](const QUrl& url, bool linkClicked) {
        return decide(url, linkClicked);
    };
    handlers.newWindowRequested = [this](const QUrl& url) { onNewWindowRequested(url); };
    handlers.loadStarted = [this] { onLoadStarted(); };
    handlers.loadSucceeded = [this] { onLoadFinished(); };
    handlers.loadFailed = [this](int errorCode) { onLoadFailed(errorCode); };
    handlers.addressChanged = [this] { updateUI(); };
    handlers.linkClicked = [this](const QString& attribute, const QString& resolved) {
        onUserClickedLink(attribute, resolved);
    };
    handlers.loginSubmitted = [this](const QString& action, const QString& userName,
                                     const QString& password) {
        onLoginSubmitted(action, userName, password);
    };
    return handlers;
}

QWidget* ForumBrowser::webView() const {
    return m_surface->widget();
}

QUrl ForumBrowser::currentAddress() const {
    return m_surface->url();
}

ui::platform::Scheduler& ForumBrowser::scheduler() const {
    // Without a scheduler in the services the shared one is used. The click times and the retries
    // run on the same scheduler, so a given one controls them all.
    return m_services.scheduler ? *m_services.scheduler : ui::platform::Scheduler::shared();
}

void ForumBrowser::buildToolbar() {
    m_back =
        toolButton(this, StyleKit::imageOfWebBackIcon(), "BACK", [this] { m_surface->back(); });
    m_forward = toolButton(this, StyleKit::imageOfWebForwardIcon(), "FORWARD",
                           [this] { m_surface->forward(); });
    m_reload =
        toolButton(this, StyleKit::imageOfWebReloadIcon(), "__RELOAD__", [this] { refresh(); });
    m_homeButton = toolButton(this, StyleKit::imageOfWebHomeIcon(), "HOME", [this] { home(); });
    m_help = toolButton(this, StyleKit::imageOfHelpIcon(), "__HELP__",
                        [this] { Q_EMIT helpRequested(); });
    m_share = toolButton(this, StyleKit::imageOfShareIcon(), "forums.share", [this] {
        QMenu menu(this);
        menu.setAccessibleName(text("forums.share"));
        menu.addAction(text("forums.share.open"), this, &ForumBrowser::openShareAddressInBrowser);
        menu.addAction(text("forums.share.copy"), this, [this] {
            // The address is worked out when the item is chosen, from the page shown at that
            // moment.
            QGuiApplication::clipboard()->setText(shareAddress().toString());
        });
        ui::platform::execInside(menu, m_share, m_share->mapToGlobal(QPoint(0, m_share->height())));
    });
    // There is no history yet; updateUI enables the two buttons once the surface can move.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    QList<ui::platform::BarItem> right{ui::platform::BarItem::widget(m_reload),
                                       ui::platform::BarItem::widget(m_back),
                                       ui::platform::BarItem::widget(m_forward)};
    QList<ui::platform::BarItem> left{ui::platform::BarItem::widget(m_help),
                                      ui::platform::BarItem::widget(m_homeButton)};
    // The Share role gets a Done item in place of the share button. That button is still created
    // but hidden, while m_done is made in this role alone.
    if (m_role == ForumBrowserRole::Share) {
        m_done = new QAction(text("forums.done"), this);
        m_done->setObjectName(QStringLiteral("done"));
        connect(m_done, &QAction::triggered, this, &ForumBrowser::done);
        right.append(ui::platform::BarItem::action(m_done));
        m_share->hide();
    } else {
        left.append(ui::platform::BarItem::widget(m_share));
    }
    navigationItem().setRightItems(right);
    navigationItem().setLeftItems(left);
}

// Sets the visibility of page, error text and retry button from the face, then tells the
// listeners. The spinner is hidden here but not shown: onLoadStarted does that when the engine
// begins to load.
void ForumBrowser::setFace(Face face) {
    m_face = face;
    m_surface->widget()->setVisible(face == Face::Browsing);
    m_panel->setVisible(face != Face::Browsing);
    m_errorLabel->setVisible(face == Face::Offline);
    m_retry->setVisible(face == Face::Offline);
    // The loading bar belongs to the loading face alone, never over the error.
    if (face != Face::Loading) {
        m_spinner->hide();
    }
    Q_EMIT faceChanged(face);
}

bool ForumBrowser::checkReachability() {
    // Without a reachability test the network counts as reachable.
    if (!m_services.reachable || m_services.reachable()) {
        return true;
    }
    // A retry still waiting would otherwise load the page behind the error face.
    scheduler().cancel(m_retryCall);
    setFace(Face::Offline);
    return false;
}

// Starts afresh, for the first load as well as for the home and retry buttons. With m_firstLoad
// set, a failure is retried with the home address instead of a reload, and a success brings the
// page into view. When the network is unreachable it stops at the offline face without asking the
// surface for anything.
void ForumBrowser::home() {
    m_firstLoad = true;
    scheduler().cancel(m_retryCall);
    m_spinner->hide();
    setFace(Face::Loading);
    if (!checkReachability()) {
        return;
    }
    m_attempts = 0;
    m_surface->load(m_services.addresses.home);
}

void ForumBrowser::refresh() {
    m_surface->reload();
}

// Loads the home address without going through home(), which would set m_attempts back to 0 and
// let the silent retries go on without end.
void ForumBrowser::retryToConnect() {
    m_surface->load(m_services.addresses.home);
}

void ForumBrowser::updateUI() {
    m_back->setEnabled(m_surface->canGoBack());
    m_forward->setEnabled(m_surface->canGoForward());
}

QUrl ForumBrowser::shareAddress() const {
    return shareAddressFor(m_surface->url(), m_services.addresses);
}

void ForumBrowser::openShareAddressInBrowser() {
    if (m_services.links) {
        (void)m_services.links->open(shareAddress());
    }
}

void ForumBrowser::done() {
    // There may be no sheet around the browser; finished() is emitted either way, after the sheet
    // has been told.
    if (auto* sheet = ui::platform::FormSheet::of(this)) {
        sheet->finishDone();
    }
    Q_EMIT finished();
}

// A link that asks for a new window opens here; the rules then decide on it as a
// navigation of this page.
void ForumBrowser::onNewWindowRequested(const QUrl& url) {
    // Addresses that may not be loaded still go through decide(), as clicked links, so a song link
    // that asks for a new window is imported too. The result is ignored because there is no
    // navigation of this page to refuse.
    if (!url.isValid() ||
        decideNavigation(url, m_services.addresses) != NavigationDecision::Allow) {
        (void)decide(url, true);
        return;
    }
    m_surface->load(url);
}

// Answers whether the surface may go to an address. Song links are always refused as navigations;
// a clicked one is also put on m_pendingLinks to wait for its text from the page. For example, an
// invalid address that was clicked waits with an empty address, while an invalid one that was not
// clicked is left to decideNavigation.
bool ForumBrowser::decide(const QUrl& url, bool linkClicked) {
    // A song link's text is seldom a valid host name: the engine hands such a link over
    // as an invalid address, which is still a song link when the page's link was one.
    const bool unreadable = !url.isValid() && linkClicked;
    const NavigationDecision decision = unreadable ? NavigationDecision::ImportSongLink
                                                   : decideNavigation(url, m_services.addresses);
    if (decision == NavigationDecision::ImportSongLink ||
        decision == NavigationDecision::ImportLegacySongLink) {
        // Only a link the user clicked imports: a request a script makes by itself, or
        // any other kind of navigation, is dropped.
        if (linkClicked) {
            m_pendingLinks.append({unreadable ? QString() : url.toString(QUrl::FullyEncoded),
                                   scheduler().clock().nowMs()});
            // The click report may have come first, so pairing is tried here as well as in
            // onUserClickedLink.
            matchClicks();
        }
        return false;
    }
    return decision == NavigationDecision::Allow;
}

void ForumBrowser::onUserClickedLink(const QString& attribute, const QString& resolved) {
    // The attribute is the link as written in the page and keeps the song text that the resolved
    // address may lose. It is what gets imported, while the resolved address serves for pairing
    // alone.
    const QString text = attribute.trimmed();
    if (!text.startsWith(QLatin1String("zorvib://"), Qt::CaseInsensitive) &&
        !text.startsWith(QLatin1String("zorvibook://"), Qt::CaseInsensitive)) {
        return;
    }
    m_clicks.append({text, normalized(resolved), scheduler().clock().nowMs()});
    matchClicks();
}

// Pairs a refused navigation with the click that caused it, whichever was reported first. Entries
// older than kClickGoodForMs are dropped beforehand, so an old click cannot attach itself to a
// later navigation; one of exactly that age still counts. At most one pair is taken per call, the
// oldest pending link that has a match with its oldest fitting click.
void ForumBrowser::matchClicks() {
    const qint64 now = scheduler().clock().nowMs();
    const auto stale = [now](qint64 atMs) { return now - atMs > kClickGoodForMs; };
    m_clicks.erase(std::remove_if(m_clicks.begin(), m_clicks.end(),
                                  [&](const Click& click) { return stale(click.atMs); }),
                   m_clicks.end());
    m_pendingLinks.erase(std::remove_if(m_pendingLinks.begin(), m_pendingLinks.end(),
                                        [&](const PendingLink& link) { return stale(link.atMs); }),
                         m_pendingLinks.end());
    for (qsizetype n = 0; n < m_pendingLinks.size(); ++n) {
        const PendingLink& pending = m_pendingLinks[n];
        for (qsizetype c = 0; c < m_clicks.size(); ++c) {
            const Click& click = m_clicks[c];
            // A pending link without a readable address can pair just with a click whose address
            // is unreadable too. All others need the identical encoded address.
            if (pending.address.isEmpty()
                    ? click.address.isEmpty() || !QUrl(click.address).isValid()
                    : pending.address == click.address) {
                // The text is copied because `click` and `pending` refer into the lists and end
                // with the removals. Both entries go before the hand-over, so a listener that
                // causes another pairing cannot import the same link twice.
                const QString link = click.text;
                m_clicks.removeAt(c);
                m_pendingLinks.removeAt(n);
                takeSongLink(link,
                             link.startsWith(QLatin1String("zorvibook://"), Qt::CaseInsensitive));
                return;
            }
        }
    }
}

void ForumBrowser::takeSongLink(const QString& link, bool legacy) {
    Q_EMIT songLinkTaken(link, legacy);
    if (m_services.importLink) {
        // The function, link and flag are copied, and no context object is given, so the delayed
        // call needs nothing of this browser. In the Share role done() runs right below, before
        // the delay has passed.
        auto importLink = m_services.importLink;
        scheduler().after(kSongLinkHandOverSeconds, nullptr,
                          [importLink, link, legacy] { importLink(link, legacy); });
    }
    if (m_role == ForumBrowserRole::Share) {
        done();
    }
}

void ForumBrowser::onLoadStarted() {
    // Later pages load without the spinner, because the page already on screen stays visible
    // meanwhile.
    if (m_firstLoad && m_face == Face::Loading) {
        m_spinner->show();
    }
}

void ForumBrowser::onLoadFinished() {
    m_spinner->hide();
    // Ordinary page changes skip this, so faceChanged is not emitted for each of them. The test
    // reads m_firstLoad and has to stand before it is cleared.
    if (m_firstLoad || m_face != Face::Browsing) {
        setFace(Face::Browsing);
    }
    // A success gives the next failure the full number of silent retries again.
    m_attempts = 0;
    m_firstLoad = false;
    updateUI();
    fillLogin(m_surface->url());
}

// Retries quietly up to kSilentRetries times in a row, then shows the error. With a limit of 2,
// for instance, the first and second failures find 0 and 1 earlier ones and schedule a retry; the
// third finds 2 and goes offline. Aborted loads return before the count, so a refused song link
// does not use up a retry.
void ForumBrowser::onLoadFailed(int errorCode) {
    if (errorCode == kAbortedLoad) {
        return;
    }
    const int before = m_attempts;
    ++m_attempts;
    if (before >= kSilentRetries) {
        setFace(Face::Offline);
        return;
    }
    // Replaces a retry that is still waiting, so two failures close together lead to one new load.
    scheduler().cancel(m_retryCall);
    m_retryCall = scheduler().after(kRetrySeconds, this, [this] {
        // Checked when the delay is over, not when the load failed. Until a first page has arrived
        // there may be nothing to reload, so the home address is asked for again.
        if (m_firstLoad) {
            retryToConnect();
        } else {
            m_surface->reload();
        }
    });
}

// Fills in the kept name and password on a login page, then emits pageLoaded. On other pages, or
// without a login service, the signal comes at once; otherwise it waits for the service's answer
// and comes even when there are no credentials.
void ForumBrowser::fillLogin(const QUrl& url) {
    const std::optional<LoginFields> fields = loginFieldsForPage(url, m_services.addresses);
    if (!fields || !m_services.login) {
        Q_EMIT pageLoaded(url);
        return;
    }
    QPointer<ForumBrowser> self(this);
    m_services.login->recall([self, url, fields](std::optional<ForumCredentials> credentials) {
        if (!self) {
            return;
        }
        // The page may have moved on while the secret service answered.
        if (credentials && self->m_surface->url() == url) {
            self->m_surface->runScript(fillScript(fields->userNameId, credentials->userName));
            self->m_surface->runScript(fillScript(fields->passwordId, credentials->password));
        }
        Q_EMIT self->pageLoaded(url);
    });
}

void ForumBrowser::onLoginSubmitted(const QString& action, const QString& userName,
                                    const QString& password) {
    if (!m_services.login) {
        return;
    }
    // A form's action may be relative, so it is resolved against the page: "login.php?do=login" on
    // a page under /forums/ becomes /forums/login.php?do=login on the same host.
    const QUrl target = m_surface->url().resolved(QUrl(action));
    // Only the forum's own full login page, reached safely, and a form the user sent
    // from a forum page: nothing typed elsewhere is kept.
    const std::optional<LoginFields> fields = loginFieldsForPage(target, m_services.addresses);
    if (!fields || fields->userNameId != QLatin1String("vb_login_username_std_err") ||
        !isForumAddress(m_surface->url(), m_services.addresses) || userName.isEmpty()) {
        return;
    }
    // The answer may come after this browser went: then nobody is told.
    QPointer<ForumBrowser> self(this);
    m_services.login->remember({userName, password}, [self](SecretWrite why) {
        // The user is told once. The flag is kept in the login service, so another browser using
        // the same service stays silent too, and it is set before the message is shown.
        if (!self || self->m_services.login->toldPasswordNotKept()) {
            return;
        }
        self->m_services.login->setToldPasswordNotKept();
        Q_EMIT self->passwordNotKept();
        ui::platform::showMessage(self, text("__FORUMS__"),
                                  foundation::tr(passwordNotKeptMessageKey(why)));
    });
}

void ForumBrowser::onAppeared() {
    foundation::Defaults* defaults = m_services.defaults;
    // The first visit shows the alert and ends here, so in the Share role the paste hint is left
    // for the next appearance. Without defaults there is no record of visits, and the alert is
    // skipped.
    if (defaults && !defaults->boolForKey(QString::fromLatin1(kForumsVisitedKey))) {
        showFirstVisitAlert();
        defaults->setBool(QString::fromLatin1(kForumsVisitedKey), true);
        (void)defaults->synchronize();
        return;
    }
    if (m_role == ForumBrowserRole::Share) {
        showPasteMessage();
    }
}

void ForumBrowser::showFirstVisitAlert() {
    auto* alert =
        new ui::platform::Alert(text("__FORUMS__"), text("FIRST_VISIT_TO_THE_FORUMS"), this);
    // The alert is made with new and not kept by the browser, so it has to delete itself when it
    // closes.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(QStringLiteral("firstVisitAlert"));
    alert->addButton(text("__CANCEL__"), ui::platform::ButtonStyle::Cancel);
    alert->addButton(text("TUTORIAL"), ui::platform::ButtonStyle::Default, this,
                     [this] { Q_EMIT helpRequested(); });
    alert->present();
}

void ForumBrowser::showPasteMessage() {
    ui::platform::ProgressOverlay::of(this).showStatus(
        QStringLiteral("%1.\n%2.")
            .arg(text("COPIED_TO_PASTEBOARD"), text("PASTE_TO_FORUMS_INSTRUCTIONS_IOS")));
}

}  // namespace ui::forums
