/*
 * Shows the sections from moreSections as a scrolling column of one list view per section, with
 * headers and footers between them, and acts on taps. The constructor builds the widgets once;
 * later refreshes go through reload, which rebuilds m_sections and refills the models. m_sections,
 * m_views and m_models share one index, the section number, and taps and keys rely on it. Mouse
 * clicks and Return both reach tapRow, which opens a link, asks through confirmThen before a
 * change to the library or settings, or hands the row to the owner by openRequested.
 */
#include "ui/more/more_view_controller.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "library/song_book.h"
#include "ui/events/app_events.h"
#include "ui/kit/grouped_table_views.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_accessories.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/action_sheet.h"

namespace ui::more {

namespace {

using kit::StyleKit;

constexpr int kRowHeight = 44;
constexpr int kHeaderHeight = 30;
constexpr int kUntitledHeaderHeight = 18;  // a grouped list's own gap above a section
constexpr int kFooterGap = 10;             // and below one without a footer
constexpr int kReviewFooterHeight = 52;
constexpr int kCreditsFooterHeight = 400;
constexpr int kLogoHeight = 44;  // above the credits' three blank lines
constexpr int kDelayedColorMs = 1000;

// The last section's foot: the credits with the maker's logo centred near the top,
// kept centred as the list widens.
class CreditsFooter : public QWidget {
public:
    explicit CreditsFooter(QWidget* parent) : QWidget(parent) {
        m_text = kit::footerViewWithText(QStringLiteral("\n\n\n") +
                                         foundation::tr(QStringLiteral("CREDITS")))
                     .release();
        m_text->setParent(this);
        m_logo = new QLabel(this);
        const QImage logo = StyleKit::imageOfBravonixLogoFull();
        // The scaling works in image pixels: at a device pixel ratio of 2 a tall logo is brought
        // to 44 * 2 = 88 pixels, which again covers 44 units on screen.
        m_logo->setPixmap(
            QPixmap::fromImage(logo.height() > kLogoHeight
                                   ? logo.scaledToHeight(kLogoHeight * int(logo.devicePixelRatio()),
                                                         Qt::SmoothTransformation)
                                   : logo));
        m_logo->setFixedHeight(kLogoHeight);
        m_logo->setAlignment(Qt::AlignCenter);
        // Sizes the label to its picture; resizeEvent centres it by that width.
        m_logo->adjustSize();
        setFixedHeight(kCreditsFooterHeight);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_text->setGeometry(rect());
        m_logo->move((width() - m_logo->width()) / 2, 0);
    }

private:
    QTextEdit* m_text = nullptr;  // children, owned through Qt's parents
    QLabel* m_logo = nullptr;
};

std::unique_ptr<QWidget> reviewFooter() {
    auto footer = kit::footerViewWithText(
        QStringLiteral("\n") + foundation::tr(QStringLiteral("PLEA_FOR_REVIEW")),
        StyleKit::foregroundDarkColor());
    footer->setFont(StyleKit::tablelViewSectionFooterTextFont());
    footer->setFixedHeight(kReviewFooterHeight);
    return footer;
}

std::unique_ptr<QWidget> gap(int height) {
    auto spacer = std::make_unique<QWidget>();
    spacer->setFixedHeight(height);
    return spacer;
}

// The caller owns the new item until it goes into a model; fillSection's appendRow does that at
// once.
QStandardItem* itemFor(const MoreCell& cell) {
    auto* item = new QStandardItem(cell.titleIsKey ? foundation::tr(cell.title) : cell.title);
    item->setData(cell.detail, kit::cell_role::kDetailText);
    // A screen reader reads the detail after the title, as the row shows it.
    if (!cell.detail.isEmpty()) {
        item->setData(cell.detail, Qt::AccessibleDescriptionRole);
    }
    if (cell.detailColor.isValid()) {
        item->setData(cell.detailColor, kit::cell_role::kDetailTextColor);
    }
    if (!cell.icon.isNull()) {
        item->setData(cell.icon, Qt::DecorationRole);
    }
    if (cell.centred) {
        item->setData(int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
    item->setData(
        int(cell.disclosure ? kit::CellAccessory::DisclosureIndicator : kit::CellAccessory::None),
        kit::cell_role::kAccessory);
    // Enabled without selectable still lets clicks reach the row; it only keeps the row from being
    // selected.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (cell.highlights) {
        flags |= Qt::ItemIsSelectable;
    }
    item->setFlags(flags);
    return item;
}

// The message box that asks when no other way of asking was given.
}  // namespace

// The defaults pointer has to be set, since build reads through it at once. A null book, events or
// clock and an empty confirm or openUrl are each handled where they are used.
MoreViewController::MoreViewController(MoreServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)) {
    setWindowTitle(QStringLiteral("Zorvi Pro"));
    build();
}

QListView* MoreViewController::sectionView(int section) const {
    return section >= 0 && section < m_views.size() ? m_views[section] : nullptr;
}

// Runs once, from the constructor. Calling it again would append second views and models and break
// the shared section index.
void MoreViewController::build() {
    if (m_services.book != nullptr) {
        m_services.facts.songCount = int(m_services.book->mainLibrary().size());
    }
    m_sections = moreSections(m_services.facts, *m_services.defaults);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, kit::toQColor(StyleKit::backgroundDarkColor()));
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    for (int s = 0; s < m_sections.size(); ++s) {
        const MoreSection& section = m_sections[s];
        if (section.headerKey.isEmpty()) {
            layout->addWidget(gap(kUntitledHeaderHeight).release());
        } else {
            auto header = kit::headerViewWithTitle(foundation::tr(section.headerKey));
            header->setFixedHeight(kHeaderHeight);
            layout->addWidget(header.release());
        }
        auto* view = new QListView(content);
        view->setFrameShape(QFrame::NoFrame);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setUniformItemSizes(true);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setItemDelegate(new kit::TableViewCellDelegate(section.style, view));
        view->viewport()->setAutoFillBackground(false);
        view->setAutoFillBackground(false);
        // setModel does not take ownership; the view as parent is what frees the model.
        auto* model = new QStandardItemModel(view);
        view->setModel(model);
        // Capturing the section number is enough, since sections are neither added nor moved after
        // build. The tapped action is looked up when the click comes, so it follows the latest
        // reload.
        connect(view, &QListView::clicked, this, [this, view, s](const QModelIndex& index) {
            // Clears the grey mark before the action runs, so it does not stay behind when the row
            // opens another screen.
            view->clearSelection();
            tapRow(s, index.row());
        });
        view->installEventFilter(this);
        m_views << view;
        m_models << model;
        layout->addWidget(view);
        // Has to follow the two appends above, because fillSection finds its view and model by
        // index.
        fillSection(s);

        if (section.footerKey == QStringLiteral("PLEA_FOR_REVIEW")) {
            layout->addWidget(reviewFooter().release());
        } else if (section.footerKey == QStringLiteral("CREDITS")) {
            layout->addWidget(new CreditsFooter(content));
        } else {
            layout->addWidget(gap(kFooterGap).release());
        }
    }
    layout->addStretch();
    scroll->setWidget(content);
}

// Refills one section from m_sections. Clearing the model also drops the view's current row. The
// view is then fixed to the height of its rows, so the lists themselves have nothing to scroll and
// the outer scroll area moves the whole column.
void MoreViewController::fillSection(int section) {
    QStandardItemModel* model = m_models[section];
    model->clear();
    for (const MoreCell& cell : m_sections[section].cells) {
        model->appendRow(itemFor(cell));
    }
    // Rows are 44 high; a layout that needs more (text over detail) gets it, so no row
    // is cut off.
    QListView* view = m_views[section];
    int height = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Row hints of 30 and 58 add 44 and 58, which makes the view 102 high.
        height += std::max(kRowHeight, view->sizeHintForRow(row));
    }
    view->setFixedHeight(height);
}

// Brings counts and details up to date. Headers and footers stay as build made them, so this
// relies on moreSections returning the same sections in the same order; only the rows may change.
void MoreViewController::reload() {
    if (m_services.book != nullptr) {
        m_services.facts.songCount = int(m_services.book->mainLibrary().size());
    }
    m_sections = moreSections(m_services.facts, *m_services.defaults);
    for (int s = 0; s < m_sections.size() && s < m_models.size(); ++s) {
        fillSection(s);
    }
}

void MoreViewController::setHelpBadgeCount(int count) {
    m_services.facts.helpBadgeCount = count;
    reload();
}

bool MoreViewController::eventFilter(QObject* watched, QEvent* event) {
    // Return or Enter on the current row opens it, as a click does (keyboards and
    // screen readers reach the rows that way).
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int section = int(m_views.indexOf(static_cast<QListView*>(watched)));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && section >= 0) {
            const QModelIndex current = m_views[section]->currentIndex();
            // Nothing is current right after a refill, and the key then goes to the base class.
            if (current.isValid()) {
                m_views[section]->clearSelection();
                tapRow(section, current.row());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MoreViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reload();  // the on/off details follow the settings screens
}

void MoreViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // After a reset the song screen beside this one redraws in the restored colours.
    if (m_didResetSettings && m_services.facts.tablet && m_services.events) {
        m_services.events->announceVisualSettingsChanged();
    }
}

// Common end of mouse and keyboard input. Indexes outside the current table are ignored.
void MoreViewController::tapRow(int section, int row) {
    if (section < 0 || section >= m_sections.size() || row < 0 ||
        row >= m_sections[section].cells.size()) {
        return;
    }
    // A copy, because the confirmed actions call reload, which replaces m_sections.
    const MoreRow what = m_sections[section].cells[row].action;
    switch (what) {
        case MoreRow::RestoreExercises:
            if (m_services.book != nullptr) {
                confirmThen(
                    {QStringLiteral("__NO_DELETED__"), QStringLiteral("RESTORE_EXERCISE_SONGS")},
                    section, row, &MoreViewController::restoreExercises);
            }
            return;
        case MoreRow::ResetAllSettings:
            confirmThen(
                {QStringLiteral("__NO_DELETED__"), QStringLiteral("__RESET_ALL_SETTINGS__")},
                section, row, &MoreViewController::resetAllSettingsConfirmed);
            return;
        case MoreRow::EraseAllContent:
            if (m_services.book != nullptr) {
                confirmThen(
                    {QStringLiteral("CONFIRM_ERASE_ALL_CONTENT"), QStringLiteral("ERASE"), true},
                    section, row, &MoreViewController::eraseContent);
            }
            return;
        case MoreRow::SongCount:
            return;
        case MoreRow::OnlineGuides:
        case MoreRow::WriteReview:
        case MoreRow::Website:
        case MoreRow::Facebook:
        case MoreRow::Twitter:
        case MoreRow::Subscribe:
            openLink(what);
            return;
        // Rows without a case, Backup and the settings rows among them, are for the owner to open.
        // A new MoreRow value lands here as well until it gets its own case.
        default:
            Q_EMIT openRequested(what);
            return;
    }
}

// Stops at the first address that opens. For Facebook the application's link is tried first, and
// the web page only when that one reports failure. A given openUrl replaces the desktop's
// services.
void MoreViewController::openLink(MoreRow row) {
    for (const QUrl& address : linkAddresses(row, m_services.facts.links)) {
        const bool opened =
            m_services.openUrl ? m_services.openUrl(address) : QDesktopServices::openUrl(address);
        if (opened) {
            return;
        }
    }
}

// Asks in one of two ways. A given confirm answers before this method returns; the action sheet
// answers later through itemChosen, so callers must not expect the action to have run on return.
void MoreViewController::confirmThen(const MoreConfirmation& question, int section, int row,
                                     void (MoreViewController::*then)()) {
    if (m_services.confirm) {
        if (m_services.confirm(question)) {
            (this->*then)();
        }
        return;
    }
    // The desktop's action sheet: a menu at the row that was clicked, closed by a click
    // elsewhere or Escape as its cancel.
    auto* sheet = new platform::ActionSheet(foundation::tr(question.titleKey), this);
    // addItem's result identifies the action item; the handler compares the chosen index with it,
    // so Cancel runs nothing.
    const int action = sheet->addItem(
        foundation::tr(question.actionKey),
        question.destructive ? platform::ButtonStyle::Destructive : platform::ButtonStyle::Default);
    sheet->addItem(foundation::tr(QStringLiteral("__CANCEL__")), platform::ButtonStyle::Cancel);
    // Held by this screen: a screen that is gone runs nothing.
    connect(sheet, &platform::ActionSheet::itemChosen, this, [this, sheet, action, then](int i) {
        // Deferred because the sheet is the sender of the signal being handled and must outlive
        // this call.
        sheet->deleteLater();
        if (i == action) {
            (this->*then)();
        }
    });
    QListView* view = sectionView(section);
    if (view != nullptr && view->model() != nullptr) {
        sheet->showFromRect(view, view->visualRect(view->model()->index(row, 0)));
    } else {
        sheet->showCentred(this);
    }
}

void MoreViewController::reportSuccess(const foundation::Status& status, const char* what) {
    if (!status.ok()) {
        // A failed save must not look like a success: log it and show no mark.
        foundation::log("%@ failed: %@ %@", QString::fromUtf8(what), status.error().key,
                        status.error().detail);
        return;
    }
    Q_EMIT succeeded();
}

// tapRow has checked the book before asking, so it is used here without a test; the same holds for
// eraseContent.
void MoreViewController::restoreExercises() {
    if (!m_services.book->canStoreChange()) {
        return;  // refused and said: no success mark
    }
    m_services.book->restoreExercises();
    reload();
    reportSuccess(foundation::Status{}, "Restoring the exercises");
}

void MoreViewController::resetAllSettingsConfirmed() {
    // Set before the outcome is known, so on a tablet hideEvent announces the colours even after a
    // reset that reported an error.
    m_didResetSettings = true;
    reportSuccess(resetAllSettings(*m_services.defaults, m_services.environment),
                  "Resetting settings");
    reload();
    if (m_services.facts.tablet && m_services.events) {
        foundation::Clock& clock =
            m_services.clock ? *m_services.clock : foundation::Clock::system();
        // Runs 1000 ms later. The callback holds only events and not this screen, and the returned
        // handle is kept in a member.
        m_delayedAnnouncement = clock.schedule(kDelayedColorMs, [events = m_services.events] {
            events->announceVisualSettingsChanged();
        });
    }
}

void MoreViewController::eraseContent() {
    // Nothing is erased, the settings included, where the library's erase is refused.
    if (!m_services.book->canStoreChange()) {
        return;
    }
    // The status is kept until the end: the rows are refreshed and contentErased goes out first,
    // then succeeded follows only if the status is good.
    const foundation::Status erased =
        eraseAllContent(*m_services.book, *m_services.defaults, m_services.environment);
    reload();
    // The library is empty even when its save failed: the rest of the content goes too.
    Q_EMIT contentErased();
    reportSuccess(erased, "Erasing all content");
}

}  // namespace ui::more
