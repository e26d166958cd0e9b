#pragma once

#include "ui/player/player_services.h"
#include "ui/player/tray_page.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QObject;
class QWidget;

namespace ui::player {

class GlassIcon;
class GlassSlider;
class PlayerControls;
class PlayerHost;
class RoundGlassButton;

// Places components in the tray's 384 x 420 design points at the tray's scale: a
// component keeps the size it was given at scale 1 and is shrunk from that each time.
class TrayLayout {
public:
    explicit TrayLayout(double scale) : m_scale(scale) {}

    double scale() const { return m_scale; }
    int px(double value) const;
    // The component at its own (scale 1) size, scaled and centred on (cx, cy).
    void centre(QWidget& component, int cx, int cy) const;
    void place(QWidget& component, int x, int y, int width, int height) const;
    // The component's font at its scale 1 size, scaled.
    void scaleFont(QWidget& component) const;

private:
    double m_scale;
};

// A component of a page and the opacity it ends its fade-in at.
struct TrayFade {
    QWidget* component = nullptr;
    double alpha = 1;
};

// What a page has of the tray: where its components live, the fades, the scale and the
// look of the kinds of component pages make. Every component belongs to one page, which
// makes it on first use and places it; the tray only slides, fades and scales them.
class TrayPageFrame {
public:
    // The tray itself, the parent of every component (components use its coordinates).
    virtual QWidget& surface() = 0;
    virtual const PlayerServices& services() const = 0;
    virtual PlayerHost& host() = 0;
    virtual PlayerControls& controls() = 0;
    // True from the end of the show to the end of the hide.
    virtual bool trayIsVisible() const = 0;
    virtual TrayPage currentConfiguration() const = 0;
    // Switches to another page (the count-in page opens from a page and returns to it).
    virtual void configureAs(TrayPage page, bool fastSetting) = 0;
    virtual bool fastSetting() const = 0;
    // 1, or less where the tray shrinks to the room above the control bar.
    virtual double scale() const = 0;
    // The chosen style, "Jazz-Medium Swing" (the mixer sets that style's parts).
    virtual const QString& style() const = 0;

    // Shows a component at `alpha` (none: fully faded out) on top, ending its fade.
    virtual void attach(QWidget* component, std::optional<double> alpha = std::nullopt) = 0;
    // A fade to 0 takes the component out: it takes no press from the fade's start and
    // hides at its end (out of the accessibility tree) until a fade in shows it again.
    virtual void fadeTo(QWidget* component, double alpha, qint64 ms) = 0;
    // Shows a component of the shown page at full opacity and fades it out over `ms`
    // (a message line); nothing for a component not on the shown page.
    virtual void flash(QWidget* component, qint64 ms) = 0;
    // Shown, or taken out by a fade while its page shows.
    virtual bool isOnPage(const QWidget& component) const = 0;
    // Takes in a page's new component: hidden and faded out until its page shows, its
    // font shrinking with the tray, hidden again with its page.
    virtual void addComponent(QWidget& component) = 0;
    // A label with the look every tray label shares, as a component.
    virtual QLabel* makeLabel() = 0;
    // A picture of the page (the metronome), drawn at the tray's scale, as a component.
    virtual GlassIcon* makeIcon() = 0;
    // The hint line at the foot of a page, as a component (placeHint() lays it out).
    virtual QLabel* makeHint() = 0;
    // The count-in button of a page, which opens the count-in page and returns from it
    // (placeCountInButton() lays it out).
    virtual RoundGlassButton* makeCountInButton() = 0;
    virtual GlassSlider* makeSlider() = 0;
    // Lays every component out again (a component took another size).
    virtual void layOutAgain() = 0;

protected:
    ~TrayPageFrame() = default;
};

// What the tray asks of one of its pages. A page makes its own components (children of
// the frame's surface) on first use and keeps them; the tray shows, fades and hides them.
class TrayPageContent {
public:
    virtual ~TrayPageContent() = default;

    // Shows the page's components, faded out, ready for the fade-in; a fast setting is
    // a page opened by a press and drag on the control bar.
    virtual void build(bool fastSetting) = 0;
    // What fades in once the page is built.
    virtual QList<TrayFade> fadeTargets() = 0;
    // Places the page's own components (every page is laid out, the shown one or not).
    virtual void layOut(const TrayLayout& layout) = 0;
    // The tray starts to slide away: what runs on its own (a held button's repeat) stops.
    virtual void trayClosing() {}
    // The tray slid away: components made from the screen's flags of the moment go.
    virtual void trayClosed() {}
    // The tray hid every component (a page switch, or the tray slid away): what the page
    // shows outside its components (an open menu) goes too.
    virtual void componentsHidden() {}
    // A press on the tray itself while this page shows (its labels let presses through).
    virtual void trayPressed() {}
    // An arrow key the page's controls left to the tray: one step of the page's value up
    // (+1) or down (-1), as its plus and minus do once; false for a page without one.
    virtual bool stepByKey(int /*direction*/) { return false; }
};

// A page's own component: made by `make` on its first use, then the same one (gone with
// the tray).
template <typename Widget, typename Make>
Widget* madeOnce(QPointer<Widget>& kept, Make&& make) {
    if (kept == nullptr) {
        kept = make();
    }
    return kept;
}

// The title at the top of a page: the page's own label, made on first use.
class TrayTitle {
public:
    explicit TrayTitle(TrayPageFrame& frame) : m_frame(frame) {}

    QLabel* label();
    // The text in the tray's spaced capitals, and the label's accessible name.
    void setText(const QString& text);
    void layOut(const TrayLayout& layout);

private:
    TrayPageFrame& m_frame;
    QPointer<QLabel> m_label;
};

// The big value of a page (the tempo, the key), a component of the frame; laid out with
// placeBigValue() where every such page has it.
QLabel* makeBigValueLabel(TrayPageFrame& frame);
void placeBigValue(const TrayLayout& layout, QLabel& label);
void placeHint(const TrayLayout& layout, QLabel& label);
void placeCountInButton(const TrayLayout& layout, QWidget& button);

// The plus and minus of a page that steps a value (tempo, repeats, key): the page's own
// pair, made on first use as components of the frame, where every such page has them.
class PlusMinusButtons {
public:
    struct Handlers {
        std::function<void()> plusPressed;
        std::function<void()> minusPressed;
        std::function<void()> released;  // either of them
    };
    PlusMinusButtons(TrayPageFrame& frame, QObject& owner, Handlers handlers);

    RoundGlassButton* plus();
    RoundGlassButton* minus();
    void layOut(const TrayLayout& layout);
    // "Increase <what>" and "Decrease <what>".
    void setAccessibleNames(const QString& what);
    void setAccessibleDescription(const QString& description);

private:
    void make();

    TrayPageFrame& m_frame;
    QObject& m_owner;
    Handlers m_handlers;
    QPointer<RoundGlassButton> m_plus, m_minus;
};

}  // namespace ui::player
