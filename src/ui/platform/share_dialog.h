#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <memory>
#include <optional>

namespace ui::platform {

// What the share dialog needs of the desktop; tests give their own.
class ShareEnvironment {
public:
    virtual ~ShareEnvironment() = default;
    // Opens the file in the application the desktop has for its type; false when none.
    virtual bool openFile(const QString& path) = 0;
    // Asks where to save a copy (starting at `suggestedPath`); none when the user
    // cancels.
    virtual std::optional<QString> chooseSavePath(QWidget* parent,
                                                  const QString& suggestedPath) = 0;
    // Where "Save to Documents" puts its copies.
    virtual QString documentsFolder() const = 0;
    // Where Save As starts: the user's own documents folder, else the home folder; not
    // the library's folder, whose files are the program's.
    virtual QString saveAsFolder() const;
};

// The desktop's own: its default applications, the file dialog, the documents folder
// of foundation::Paths.
std::unique_ptr<ShareEnvironment> makeDesktopShareEnvironment();

// The desktop form of the share sheet for one exported file: open it with the default
// application, save a copy into the documents folder ("TITLE.ext", else "TITLE 1.ext",
// "TITLE 2.ext" ... the first free; offered for audio files alone, see
// offersSaveToDocuments), save a copy where the user chooses, or copy it to the
// clipboard. A save ends with an alert that says where the copy went, or why it
// failed. Closes after a choice.
class ShareDialog : public QDialog {
    Q_OBJECT

public:
    enum class Choice { Open, SaveToDocuments, SaveAs, CopyToClipboard };

    // `filePath` is the file to share, `title` names the copies and the dialog. The
    // environment must outlive the dialog.
    ShareDialog(const QString& filePath, const QString& title, ShareEnvironment& environment,
                QWidget* parent = nullptr);
    ~ShareDialog() override;

    // Shows the dialog next to `anchor` (the share button), or in the middle of the
    // parent's window without one; returns at once.
    void presentFrom(QWidget* anchor);
    // Next to the button that shows `command` (the share command), else centred.
    void presentFromCommand(const QAction* command);
    void choose(Choice choice);
    // Whether the dialog offers "Save to Documents" for the file: a ".wav" or ".m4a"
    // file (an audio export, a recording), not a chart's page, PDF, MusicXML or MIDI.
    static bool offersSaveToDocuments(const QString& filePath);
    // Leaves a choice out of the dialog (a playlist's or a song's link page offers no
    // save into the documents folder).
    void leaveOut(Choice choice);
    // The choice's button; null for a choice the dialog does not offer.
    QPushButton* button(Choice choice) const;
    QString filePath() const { return m_filePath; }

Q_SIGNALS:
    // After a choice went through: the opened file, the copy's path, or for the
    // clipboard the file's path.
    void shared(ui::platform::ShareDialog::Choice choice, const QString& path);
    // After a choice failed, with the message shown.
    void failed(ui::platform::ShareDialog::Choice choice, const QString& message);

private:
    void saveToDocuments();
    void saveAs();
    void reportSave(Choice choice, const QString& path, const QString& error);

    QString m_filePath;
    QString m_title;
    ShareEnvironment& m_environment;
    QPointer<QPushButton> m_buttons[4];
};

}  // namespace ui::platform
