#pragma once

#include "ui/player/player_services.h"
#include "ui/player/tray_page.h"
#include "ui/player/tray_page_frame.h"
#include "ui/player/tray_style_page.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QLabel;

namespace ui::player {

class GlassIcon;
class GlassSegmentedControl;
class GlassSlider;
class PlayerControls;
class PlayerHost;
class RoundGlassButton;
class SquareGlassButton;
class TrayChordPage;
class TrayCountInPage;
class TrayKeyPage;
class TrayMixerPage;
class TrayPracticePage;
class TrayTempoPage;

// The settings tray: a glass panel that slides up from behind the control bar and
// shows one settings page at a time. The song screen creates it on first use and
// feeds it the song's values. Its components are built once, on first use, and only
// shown while their page is; a page switch fades the old page out and the new one in.
// The pages are classes of their own; the tray slides, fades, switches and lays out.
class PlayerGlassTray : public QWidget, public TrayPageFrame {
    Q_OBJECT

public:
    static constexpr int kWidth = 384;
    static constexpr int kHeight = 420;
    static constexpr qint64 kSlideMs = 150;
    static constexpr qint64 kFadeMs = 150;
    static constexpr qint64 kRetryMs = 50;

    PlayerGlassTray(PlayerHost& host, PlayerControls& controls, const PlayerServices& services,
                    QWidget* parent = nullptr);
    ~PlayerGlassTray() override;

    // Slides the tray up above `bar` (the control bar) or back behind it.
    void setVisibleFromView(bool visible, QWidget* bar, bool animated);
    // True from the end of the show to the end of the hide.
    bool trayIsVisible() const override { return m_visible; }
    // Switches to a page; a fast setting (press and drag) only for tempo, repeats, key.
    // A switch while another page shows fades it out first; the last request wins.
    void configureAs(TrayPage page, bool fastSetting) override;
    TrayPage currentConfiguration() const override { return m_page; }
    // True while the shown page was opened by a press and drag on the control bar.
    bool fastSetting() const override { return m_fastSetting; }
    bool isAnimatingConfiguration() const { return m_isAnimatingConfiguration; }
    // Lays every component out (the tablet layout, for either orientation), at the
    // tray's scale.
    void setupUIinLandscape(bool landscape);
    // 1, or less where the room above the control bar is lower than the tray: the whole
    // tray and its page shrink alike, so nothing is cut at the top (a small window).
    double scale() const override { return m_scale; }
    // The style catalogue, read once, shown anew.
    void loadStylesDictionary();

    // The song's values, handed over before a page shows.
    void setDefaultKeySignature(const QString& key);
    const QString& defaultKeySignature() const;
    void setTransposedKeySignatureValue(std::optional<int> key);
    std::optional<int> transposedKeySignatureValue() const;
    // Clamped to 40..360 BPM and 1..30; each goes to the host at once.
    void setTempo(int bpm);
    int tempo() const;
    void setChoruses(int count);
    int choruses() const;
    // "Jazz-Medium Swing": the genre, a hyphen and the style's name.
    void setStyle(const QString& style);
    const QString& style() const override { return m_style; }

    // A slider position (0 to 1) for the shown page: tempo, repeats, key or click volume.
    void sliderValueChanged(float value);
    // Hides the "slide to set" hint (each drag step of a fast setting).
    void hideSlideHelpMessage();
    // The key page: one semitone, the song's own key, or a key value 0..11 (none: the
    // song's own), which refreshes the page without redrawing the chart.
    void transposeUp();
    void transposeDown();
    void resetToDefaultKeySignature();
    void setTransposedKeySignature(std::optional<int> key);
    // Re-applies the chord-diagram page's choice (the piano browser changed hands).
    void chordDiagramSelected();
    // Opens the count-in and click page, or returns from it to the page it came from.
    void clickSettingsButtonPressed();

    // TrayPageFrame: where the pages' components live, their fades and their kinds.
    QWidget& surface() override { return *this; }
    const PlayerServices& services() const override { return m_services; }
    PlayerHost& host() override { return m_host; }
    PlayerControls& controls() override { return m_controls; }
    void attach(QWidget* component, std::optional<double> alpha = std::nullopt) override;
    void fadeTo(QWidget* component, double alpha, qint64 ms) override;
    void flash(QWidget* component, qint64 ms) override;
    bool isOnPage(const QWidget& component) const override;
    void addComponent(QWidget& component) override;
    QLabel* makeLabel() override;
    GlassIcon* makeIcon() override;
    QLabel* makeHint() override;
    RoundGlassButton* makeCountInButton() override;
    GlassSlider* makeSlider() override;
    void layOutAgain() override { setupUIinLandscape(false); }

    // The plus, minus and slider of the page shown (the tempo page's while a page
    // without them shows; the count-in page has a slider of its own).
    RoundGlassButton* plusButton();
    RoundGlassButton* minusButton();
    GlassSlider* glassSlider();
    // The big value of the page shown (the tempo page's while another page shows), and
    // the tempo page's picture.
    // The title of the page shown (none for the style list).
    QLabel* titleLabel();
    QLabel* mainBigTextLabel();
    QLabel* glassIcon();
    // The hint line and the count-in button of the page shown (the tempo page's while a
    // page without them shows).
    QLabel* secondaryTextLabel();
    RoundGlassButton* clickSettingsButton();

    // The pages.
    TrayPracticePage& practicePage() { return *m_practicePage; }
    TrayChordPage& chordPage() { return *m_chordPage; }
    TrayCountInPage& countInPage() { return *m_countInPage; }
    TrayMixerPage& mixerPage() { return *m_mixerPage; }
    TrayKeyPage& keyPage() { return *m_keyPage; }
    TrayStylePage* tableView();
    // The components of the shown page (visible in the tray).
    QList<QWidget*> shownComponents() const;

Q_SIGNALS:
    // The chord page's library button: the browser of that kind.
    void chordLibraryRequested(ui::player::ChordLibrary library);
    // The chord page's FONT button: the chart display-mode settings.
    void chartDisplaySettingsRequested();
    // A practice step or a part's instrument changed: what the band plays may be stale.
    void soundSettingsChanged();
    // The tempo and repeats pages' values (clamped), and every value the screen set.
    void tempoChosen(int bpm);
    void chorusesChosen(int count);
    // A style row was chosen.
    void styleChosen(const QString& style);
    // The key page's (or a fast key drag's) target key, 0..11: the band stops and the
    // chart is drawn in it.
    void keyChosen(int key);
    // The chart draws again in the song's own key (the key page shows the default).
    void chartRedrawRequested();
    // The key practice step went on or off.
    void practiceModeChanged(bool on);
    // The chord page's choice of strip; the screen shows it from then on.
    void chordStripChosen(ui::player::ChordStrip strip);
    // The tray opens: the strips over the chart go.
    void stripsDismissed();
    // A swipe closed the tray: paging by dragging the chart comes back.
    void pagingGivenBack();
    // A library or display-settings button: the controls go with the tray.
    void hideControlsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second press of a quick pair already came as a press: one tap, not two.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // While the tray shows: its window's presses, to close it on one outside it.
    void watchWindow(bool on);

private:
    // The scale for the room above the control bar; lays the page out again when it
    // changes.
    void fitToRoom();
    // The left edge that centres the tray over the bar.
    int leftOver(const QWidget& bar) const;
    // The bar moved or took another size (the window's): a tray on screen fits the new
    // room and stands over the bar at once; a slide ends at once where it was going.
    void followBar();
    void finishSlide();
    // Page switching.
    void hideAllComponents();
    void stopFade(const QWidget& component);
    // Faded out at once: hidden, still its page's, as at the end of a fade to 0.
    void takeOut(QWidget& component);
    // Hides a component; the keyboard it had stays with the tray.
    void hideComponent(QWidget& component);
    // The widget is, or lies in, a component a fade is taking out.
    bool isFadingOut(const QWidget* widget) const;
    void buildPage(TrayPage page, bool fastSetting);
    void fadeInPage(TrayPage page);
    // The page's class, which builds, fades and lays out its components (none only for
    // a value that names no page).
    TrayPageContent* content(TrayPage page);
    QList<TrayPageContent*> contents();
    void didSwipeDown();
    void slideTo(int y, bool animated, std::function<void()> done);

    PlusMinusButtons& shownSteps();
    // Gives a label the look every tray label shares, hidden, as a tray component.
    QLabel* setUpLabel(QLabel* label);

    PlayerHost& m_host;
    PlayerControls& m_controls;
    PlayerServices m_services;
    std::unique_ptr<TrayPracticePage> m_practicePage;
    std::unique_ptr<TrayChordPage> m_chordPage;
    std::unique_ptr<TrayCountInPage> m_countInPage;
    std::unique_ptr<TrayTempoPage> m_tempoPage;
    std::unique_ptr<TrayMixerPage> m_mixerPage;
    std::unique_ptr<TrayKeyPage> m_keyPage;

    TrayPage m_page = TrayPage::Style;
    bool m_visible = false;
    bool m_fastSetting = false;
    bool m_isAnimatingConfiguration = false;
    QString m_style;

    quint64 m_slide = 0;
    // What the running slide does when it ends, and whether it opens the tray.
    std::function<void()> m_slideDone;
    bool m_slidingUp = false;
    quint64 m_pendingConfigure = 0;
    std::optional<QPointF> m_pressPoint;

    std::map<const QWidget*, quint64> m_fades;
    // Components of the shown page that a fade took out: inert while they fade, hidden
    // (so out of the accessibility tree) once faded, shown again by a fade in.
    std::set<const QWidget*> m_fadedOut;

    // Components: children of the tray, shown only while their page is.
    std::vector<QPointer<QWidget>> m_components;  // dropped selectors leave null entries
    QPointer<QWindow> m_watchedWindow;            // the window whose presses close it
    double m_scale = 1;
    QPointer<TrayStylePage> m_tableView;
};

}  // namespace ui::player
