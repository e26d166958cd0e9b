#pragma once

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"

namespace ui::platform {

// Whether the overlay lets input through to the window under it.
enum class OverlayMask {
    None,   // the window stays usable
    Clear,  // clicks and keys are blocked; the window is not dimmed
};

// The progress overlay over a window: a box in the middle with a spinning ring
// (indeterminate), a ring filled to a fraction (determinate), a success or an error
// mark, or a status text alone, each with an optional status text under it. The marks
// and the text alone go by themselves after displayTimeMs(); the others stay until
// dismiss(). It comes and goes whole, never translucent; `dismissed` follows a dismiss
// kFadeMs later on its scheduler's clock.
class ProgressOverlay : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Hidden, Activity, Progress, Success, Error, Status };

    static constexpr qint64 kFadeMs = 150;
    static constexpr qint64 kSpinFrameMs = 50;

    // Covers `host` (usually a window) and follows its size. The scheduler must outlive
    // the overlay.
    explicit ProgressOverlay(QWidget* host, Scheduler& scheduler = Scheduler::shared());
    ~ProgressOverlay() override;

    // The overlay of the window `widget` is in: the one the window was given (made with
    // its scheduler), else one made now on the shared scheduler.
    static ProgressOverlay& of(QWidget* widget);

    void showActivity(const QString& status = {}, OverlayMask mask = OverlayMask::Clear);
    // `fraction` from 0 to 1 (clamped; not a number counts as 0).
    void showProgress(double fraction, const QString& status = {},
                      OverlayMask mask = OverlayMask::Clear);
    // The marks keep the mask of what they replace (none when the overlay was hidden).
    void showSuccess(const QString& status = {});
    void showError(const QString& status = {});
    void showStatus(const QString& status);
    void dismiss();
    // A button titled `title` under the box's text while the ring fills (Progress); a
    // click on it, or Escape, asks to cancel (cancelRequested). Gone with the next mode
    // other than Progress, or with the overlay.
    void setCancelButton(const QString& title);
    QPushButton* cancelButton() const { return m_cancel; }

    Mode mode() const { return m_mode; }
    QString status() const { return m_status; }
    double progress() const { return m_progress; }
    bool blocksInput() const { return m_mode != Mode::Hidden && m_mask == OverlayMask::Clear; }
    // The box's rectangle in the overlay's coordinates: in the middle, or below (else
    // above) a panel it is kept clear of while that shows.
    QRect boxRect() const;
    // A status text alone stays clear of `panel` (a widget of the window, the count-in
    // panel) while the panel shows, for as long as the panel lives.
    void keepClearOf(QWidget& panel);

    // How long a mark or a status text stays: 0.5 s and 0.06 s a character, at least
    // 1.5 s and at most 5 s. An error mark says why what was asked did not happen, to
    // someone who looks at what they asked for: it stays at least kErrorDisplayMs.
    static constexpr qint64 kErrorDisplayMs = 3000;
    static qint64 displayTimeMs(const QString& status, Mode mode = Mode::Status);

Q_SIGNALS:
    // When the overlay has gone (after its fade).
    void dismissed();
    // The user asked to cancel what the overlay shows the progress of.
    void cancelRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // While it blocks, Tab keeps the focus on the overlay (and its Cancel).
    bool focusNextPrevChild(bool next) override;

private:
    void present(Mode mode, const QString& status, OverlayMask mask);
    void placeCancelButton();
    void scheduleSpin();
    void block(bool on);

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_focusBefore;      // the focus before a blocking overlay took it
    QMetaObject::Connection m_keepFocus;  // while it blocks: the focus stays with it
    Scheduler& m_scheduler;
    Mode m_mode = Mode::Hidden;
    OverlayMask m_mask = OverlayMask::None;
    QString m_status;
    double m_progress = 0.0;
    int m_spinStep = 0;
    quint64 m_spinCall = 0;
    quint64 m_dismissCall = 0;
    bool m_blocking = false;
    QPushButton* m_cancel = nullptr;  // a child; none until asked for
    QList<QPointer<QWidget>> m_keptClear;
};

}  // namespace ui::platform
