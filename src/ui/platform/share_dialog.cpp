/*
 * Offers one exported file to the desktop: open it, copy it to a folder or put it on the
 * clipboard. The constructor builds a button for each choice on offer, and a click runs choose(),
 * which does the work itself or hands it to saveToDocuments() or saveAs(). Both saves end in
 * reportSave(), which shows the alert and emits the matching signal. What depends on the desktop's
 * applications, folders and file dialog goes through the ShareEnvironment, so another one can
 * stand in for it.
 */
#include "ui/platform/share_dialog.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/localization.h"
#include "foundation/paths.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/alert.h"
#include "ui/platform/bar_anchor.h"
#include "ui/platform/keyboard_return.h"
#include "ui/platform/popover.h"
#include "ui/platform/popup_placement.h"
#include "ui/platform/share_files.h"

namespace ui::platform {
namespace {

class DesktopShareEnvironment final : public ShareEnvironment {
public:
    bool openFile(const QString& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    std::optional<QString> chooseSavePath(QWidget* parent, const QString& suggestedPath) override {
        // An empty path is how Qt reports a cancelled dialog; it becomes nullopt so that callers
        // need not know that. By default the file dialog itself asks before an existing file is
        // chosen.
        const QString path = QFileDialog::getSaveFileName(parent, {}, suggestedPath);
        if (path.isEmpty()) {
            return std::nullopt;
        }
        return path;
    }
    QString documentsFolder() const override { return foundation::Paths::documentsFolder(); }
};

struct ChoiceText {
    ShareDialog::Choice choice;
    const char* key;
};

// The order here is the order of the buttons from top to bottom. Each enum value is also an index
// into m_buttons, so a new choice needs an entry here and a larger array.
constexpr ChoiceText kChoices[] = {
    {ShareDialog::Choice::Open, "platform.share.open"},
    {ShareDialog::Choice::SaveToDocuments, "platform.share.save_to_documents"},
    {ShareDialog::Choice::SaveAs, "platform.share.save_as"},
    {ShareDialog::Choice::CopyToClipboard, "platform.share.copy"},
};

}  // namespace

QString ShareEnvironment::saveAsFolder() const {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty test comes first because QDir of an empty path means the current directory, which
    // would pass exists(). The folder Qt names need not exist, hence the second test.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

std::unique_ptr<ShareEnvironment> makeDesktopShareEnvironment() {
    return std::make_unique<DesktopShareEnvironment>();
}

// The dialog's parent is the whole window that `parent` is in, so parentWidget() later gives that
// window for centring and for the alerts that follow the closed dialog. The keyboard return still
// gets the original widget.
ShareDialog::ShareDialog(const QString& filePath, const QString& title,
                         ShareEnvironment& environment, QWidget* parent)
    : QDialog(parent != nullptr ? parent->window() : nullptr),
      m_filePath(filePath),
      m_title(title),
      m_environment(environment) {
    using kit::StyleKit;
    setObjectName(QStringLiteral("shareDialog"));
    returnKeyboardOnClose(*this, parent);
    setWindowTitle(title);
    setAccessibleName(title);
    // %1 is the dialog's background, %2 the label text, %3 the button text and also the focus
    // border, %4 the button background. The order of the arguments must match.
    setStyleSheet(QStringLiteral("QDialog { background: %1; } QLabel { color: %2; }"
                                 "QPushButton { color: %3; background: %4; border: none;"
                                 " border-radius: 6px; padding: 10px 16px; font-size: 15px;"
                                 " text-align: left; }"
                                 "QPushButton:focus { border: 1px solid %3; }")
                      .arg(kit::toQColor(StyleKit::tableViewCellBackgroundColor()).name(),
                           kit::toQColor(StyleKit::tableViewCellDetailTextColor()).name(),
                           kit::toQColor(StyleKit::mainTintColor()).name(),
                           kit::toQColor(StyleKit::backgroundColor()).name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* heading = new QLabel(QFileInfo(filePath).fileName(), this);
    heading->setAlignment(Qt::AlignCenter);
    // Without this the label would guess the format, and a file name that looks like markup would
    // be rendered instead of shown as it is.
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    for (const ChoiceText& entry : kChoices) {
        // A skipped choice leaves its slot in m_buttons null, which button() returns and
        // leaveOut() checks for.
        if (entry.choice == Choice::SaveToDocuments && !offersSaveToDocuments(filePath)) {
            continue;
        }
        const QString text = foundation::tr(QLatin1String(entry.key));
        auto* button = new QPushButton(text, this);
        button->setAccessibleName(text);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // set off a choice the user did not pick.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, choice = entry.choice] { choose(choice); });
        layout->addWidget(button);
        m_buttons[static_cast<int>(entry.choice)] = button;
    }
    setMinimumWidth(320);
}

ShareDialog::~ShareDialog() = default;

bool ShareDialog::offersSaveToDocuments(const QString& filePath) {
    // The rendered audio and the recordings: what no other choice keeps for the user.
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    // The suffix is what follows the last dot, in lower case: "Take.WAV" gives "wav" and is
    // offered, "take.wav.zip" gives "zip" and is not.
    return suffix == QLatin1String("wav") || suffix == QLatin1String("m4a");
}

QPushButton* ShareDialog::button(Choice choice) const {
    return m_buttons[static_cast<int>(choice)];
}

void ShareDialog::leaveOut(Choice choice) {
    if (QPushButton* left = button(choice)) {
        // Hidden rather than deleted: the layout gives a hidden button no room, and the pointer in
        // m_buttons stays valid.
        left->hide();
    }
}

void ShareDialog::presentFrom(QWidget* anchor) {
    setWindowModality(Qt::WindowModal);
    // The size must be settled before the lines below, which work out the position from size().
    adjustSize();
    if (anchor != nullptr) {
        // In global coordinates, since a dialog is a window of its own and move() places it on the
        // screen.
        const QRect at(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        move(Popover::placement(at, size(), popupBounds(anchor, size())).topLeft());
    } else if (parentWidget() != nullptr) {
        move(centredOver(parentWidget(), size()));
    }
    show();
    raise();
}

void ShareDialog::presentFromCommand(const QAction* command) {
    presentFrom(visibleButtonFor(command));
}

void ShareDialog::choose(Choice choice) {
    switch (choice) {
        case Choice::Open:
            // Closing comes before the outcome is known, so a failure is shown over the parent
            // window and not over this dialog.
            accept();
            if (m_environment.openFile(m_filePath)) {
                Q_EMIT shared(choice, m_filePath);
            } else {
                const QString message =
                    foundation::tr(QStringLiteral("platform.share.open_failed"));
                showMessage(parentWidget(), m_title, message);
                Q_EMIT failed(choice, message);
            }
            break;
        case Choice::SaveToDocuments:
            saveToDocuments();
            break;
        case Choice::SaveAs:
            saveAs();
            break;
        case Choice::CopyToClipboard: {
            auto* data = new QMimeData;
            // The clipboard gets two forms: the URL lets a file manager paste the file itself, the
            // text lets an editor paste its path.
            data->setUrls({QUrl::fromLocalFile(m_filePath)});
            data->setText(m_filePath);
            QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it
            accept();
            Q_EMIT shared(choice, m_filePath);
            break;
        }
    }
}

void ShareDialog::saveToDocuments() {
    accept();
    const foundation::Result<QString> copy =
        copyIntoFolder(m_filePath, m_environment.documentsFolder(), m_title);
    // The path reported is the one copyIntoFolder() settled on, not one built from the title: with
    // "Blues.wav" already in the folder, the title "Blues" gives "Blues 1.wav".
    reportSave(Choice::SaveToDocuments, copy.ok() ? copy.value() : QString(),
               copy.ok() ? QString() : copy.error().detail);
}

void ShareDialog::saveAs() {
    const QFileInfo source(m_filePath);
    QString base = m_title.isEmpty() ? source.completeBaseName() : m_title;
    // A slash would be read as a folder in the suggested path. The title "A/B" for a pdf file
    // suggests "A_B.pdf"; a file without a suffix gets no trailing dot.
    base.replace(u'/', u'_');
    const QString suggested =
        QDir(m_environment.saveAsFolder())
            .filePath(source.suffix().isEmpty() ? base : base + u'.' + source.suffix());
    const std::optional<QString> target = m_environment.chooseSavePath(this, suggested);
    if (!target) {
        return;  // the dialog stays for another choice
    }
    // Not before the user has chosen a path: the file dialog has this dialog as its parent, and a
    // cancel must leave it open.
    accept();
    const foundation::Status copied = copyToPath(m_filePath, *target);
    reportSave(Choice::SaveAs, copied ? *target : QString(),
               copied ? QString() : copied.error().detail);
}

void ShareDialog::reportSave(Choice choice, const QString& path, const QString& error) {
    const QString title = foundation::tr(QStringLiteral("platform.share.saved"));
    if (error.isEmpty()) {
        // Only the two saves come here, so whatever is not SaveAs went to the documents folder.
        const QString key = choice == Choice::SaveAs
                                ? QStringLiteral("platform.share.saved_as")
                                : QStringLiteral("platform.share.saved_to_documents");
        // Native separators are for the reader of the alert; the signal carries the path
        // unchanged, for use by code.
        showMessage(parentWidget(), title, foundation::tr(key).arg(QDir::toNativeSeparators(path)));
        Q_EMIT shared(choice, path);
        return;
    }
    const QString message =
        QStringLiteral("Failed to copy data with error message '%1'.").arg(error);
    showMessage(parentWidget(), title, message);
    Q_EMIT failed(choice, message);
}

}  // namespace ui::platform
