/*
 * Turns a row of the More screen into a pushed screen, a sheet, an alert or an opened address, and
 * shows some of the same screens as form sheets for other callers. Row screens go through one
 * helper that hands them to the navigation stack, while the form sheets need a parent widget and
 * come back as null without one. The stack, the window, the tips sheet and the contact alert are
 * held by guarded pointers, so they read as null once destroyed.
 */
#include "app/more_presenter.h"

#include <QApplication>
#include <QSysInfo>

#include "library/device_services.h"
#include "ui/more/chart_display_screens.h"
#include "ui/more/feedback_mail.h"
#include "ui/more/general_settings_screens.h"
#include "ui/more/information_screens.h"
#include "ui/more/other_products_screen.h"
#include "ui/more/tutorials_screen.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"

namespace app {

using ui::more::MoreRow;
using ui::more::text;

// The book is kept by reference, unlike the stack and the window, so it must outlive this object:
// a backup screen is given it whenever that row opens.
MorePresenter::MorePresenter(ui::more::SettingsContext context, library::SongBook& book,
                             ui::platform::NavigationController* stack, QWidget* window,
                             QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_book(book),
      m_stack(stack),
      m_window(window) {}

// Takes charge of the new screen. With the stack gone nobody would own it, so it is deleted here;
// a caller must not touch the screen after this call.
void MorePresenter::push(ui::platform::Screen* screen) {
    if (m_stack) {
        m_stack->push(screen);
    } else {
        delete screen;
    }
}

// Each call builds a fresh screen, so nothing is kept here from an earlier visit to the same row.
void MorePresenter::openRow(MoreRow row) {
    using ui::more::OneSwitchScreen;
    using ui::more::OneSwitchSetting;
    switch (row) {
        case MoreRow::Tutorials:
            push(new ui::more::TutorialsScreen(m_context, false));
            return;
        case MoreRow::HelpAndSupport:
        case MoreRow::OnlineGuides:
            // There is no support desk: help is the online guides.
            openLinks(MoreRow::OnlineGuides);
            return;
        case MoreRow::TipsAndTricks:
            showTips();
            return;
        case MoreRow::BackgroundAudio:
            push(new OneSwitchScreen(m_context, OneSwitchSetting::BackgroundAudio));
            return;
        case MoreRow::LowCpuMode:
            push(new OneSwitchScreen(m_context, OneSwitchSetting::LowCpuMode));
            return;
        case MoreRow::FullScreen:
            push(new OneSwitchScreen(m_context, OneSwitchSetting::FullScreen));
            return;
        case MoreRow::PedalSettings:
            push(new ui::more::PedalSettingsScreen(m_context));
            return;
        case MoreRow::Backup: {
            auto* screen = new ui::more::BackupScreen(m_context, m_book, m_backupServices);
            connect(screen, &ui::more::BackupScreen::succeeded, this, &MorePresenter::succeeded);
            // The signals are connected before the push, which may delete the screen.
            connect(screen, &ui::more::BackupScreen::libraryRestored, this,
                    &MorePresenter::libraryChanged);
            // Qt runs direct connections in the order they were made, so libraryChanged goes out
            // before libraryRestored. Swapped, the lists would be told to show the restored songs
            // before reading them.
            connect(screen, &ui::more::BackupScreen::libraryRestored, this,
                    &MorePresenter::libraryRestored);
            push(screen);
            return;
        }
        case MoreRow::VersionHistory:
            push(new ui::more::VersionHistoryScreen(m_context, true));
            return;
        case MoreRow::ContactUs:
            showContact();
            return;
        case MoreRow::Legal:
            push(new ui::more::LegalScreen(m_context));
            return;
        case MoreRow::MakerProducts:
            push(new ui::more::OtherProductsScreen(m_context, ui::more::ProductOwner::Maker));
            return;
        case MoreRow::AuthorProducts:
            push(new ui::more::OtherProductsScreen(m_context, ui::more::ProductOwner::Author));
            return;
        case MoreRow::WriteReview:
        case MoreRow::Website:
        case MoreRow::Facebook:
        case MoreRow::Twitter:
        case MoreRow::Subscribe:
            openLinks(row);
            return;
        // A row added to the enum without a case of its own lands here and silently does nothing.
        default:
            return;  // the utilities the More screen runs itself; the song count
    }
}

void MorePresenter::openLinks(MoreRow row) {
    // The addresses are tried in order until one opens. If the first of two fails, the second is
    // tried; if the list is empty or all of them fail, the call ends without a message.
    for (const QUrl& address : ui::more::linkAddresses(row, m_links)) {
        if (m_context.open(address)) {
            return;
        }
    }
}

void MorePresenter::showTips() {
    auto* sheet =
        new ui::platform::ActionSheet(text(QStringLiteral("TIPS_AND_TRICKS_MESSAGE")), this);
    sheet->addItem(QStringLiteral("Twitter"), ui::platform::ButtonStyle::Default, this,
                   [this] { openLinks(MoreRow::Twitter); });
    sheet->addItem(QStringLiteral("Facebook"), ui::platform::ButtonStyle::Default, this,
                   [this] { openLinks(MoreRow::Facebook); });
    sheet->addItem(text(QStringLiteral("__CANCEL__")), ui::platform::ButtonStyle::Cancel);
    // Deletion waits for the event loop because the sheet is still emitting itemChosen at this
    // point; m_tips then turns null by itself.
    connect(sheet, &ui::platform::ActionSheet::itemChosen, sheet, &QObject::deleteLater);
    m_tips = sheet;
    sheet->showCentred(m_window);
}

void MorePresenter::showContact() {
    auto* alert = new ui::platform::Alert(text(QStringLiteral("__CONTACT_US__")),
                                          text(QStringLiteral("CONTACT_US_MESSAGE")), m_window);
    alert->addButton(text(QStringLiteral("__HELP_AND_SUPPORT__")),
                     ui::platform::ButtonStyle::Default, this,
                     [this] { openLinks(MoreRow::OnlineGuides); });
    // The mail is composed when the button is pressed. The result of opening it is dropped, as
    // there is no second address to fall back on.
    alert->addButton(
        text(QStringLiteral("EMAIL")), ui::platform::ButtonStyle::Default, this, [this] {
            (void)m_context.open(ui::more::feedbackMail(ui::more::supportAddress(), bundleVersion(),
                                                        library::platform(),
                                                        QSysInfo::prettyProductName()));
        });
    alert->addButton(text(QStringLiteral("__CANCEL__")), ui::platform::ButtonStyle::Cancel);
    // The alert frees itself on closing, which also clears m_contact.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_contact = alert;
    alert->present();
}

QWidget* MorePresenter::sheetParent() const {
    // Over the sheet in front (the editor asks for help from its own), else the window.
    QWidget* modal = QApplication::activeModalWidget();
    // Null only when no modal widget is up and the window is gone; the callers then return null.
    return modal ? modal : m_window.data();
}

// The parent is looked up first, so no screen is built when there is nothing to show it over.
ui::platform::FormSheet* MorePresenter::presentChartSettings() {
    QWidget* over = sheetParent();
    return over ? ui::platform::FormSheet::present(new ui::more::VisualSettingsScreen(m_context),
                                                   over)
                : nullptr;
}

// The same list as the Tutorials row, but built with true for its sheet form, where the row passes
// false.
ui::platform::FormSheet* MorePresenter::presentTutorials() {
    QWidget* over = sheetParent();
    return over ? ui::platform::FormSheet::present(new ui::more::TutorialsScreen(m_context, true),
                                                   over)
                : nullptr;
}

// Uses the window itself as parent, not a modal sheet that may be in front.
ui::platform::FormSheet* MorePresenter::presentLaunchScreen(LaunchScreen screen) {
    if (!m_window || screen == LaunchScreen::None) {
        return nullptr;
    }
    if (screen == LaunchScreen::Welcome) {
        return ui::platform::FormSheet::present(new ui::more::WelcomeScreen, m_window);
    }
    // Any value other than None and Welcome ends here. The flag is false, while the version
    // history row passes true for its pushed form.
    return ui::platform::FormSheet::present(new ui::more::VersionHistoryScreen(m_context, false),
                                            m_window);
}

}  // namespace app
