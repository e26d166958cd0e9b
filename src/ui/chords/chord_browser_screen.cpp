/*
 * Keeps a list of card texts, a carousel and a picker in step; derived classes supply the texts,
 * the card views and the spacing. A picker choice rebuilds the texts and then reloads the
 * carousel, which calls back for its count, views and spacing. The first list is built when the
 * screen appears, after the derived constructor has finished, and the picker stays hidden until
 * then.
 */
#include "ui/chords/chord_browser_screen.h"

#include "ui/events/app_events.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"

#include <QIcon>
#include <QPixmap>

namespace ui::chords {
namespace {

constexpr int kPickerHeight = 216;

}  // namespace

QIcon iconOf(const QImage& image) {
    return QIcon(QPixmap::fromImage(image));
}

ChordBrowserScreen::ChordBrowserScreen(Carousel::Direction direction,
                                       foundation::Defaults& defaults, events::AppEvents& events,
                                       platform::Animator& animator, QWidget* parent)
    : platform::Screen(parent),
      m_defaults(defaults),
      m_events(events),
      m_animator(animator),
      m_carousel(new Carousel(direction, animator, this)),
      m_picker(new ChordPicker(this)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kit::toQColor(kit::StyleKitIOS::backgroundDarkColor()));
    setPalette(palette);
    m_carousel->setSource(
        {[this] { return static_cast<int>(m_chordChoices.size()); },
         [this](int index, QWidget* parent) { return viewForItem(index, parent); },
         [this] { return itemSpacing(); }});
    // The row and column are ignored: a change in either column rebuilds the whole list.
    connect(m_picker, &ChordPicker::rowSelected, this, [this] {
        updateChordChoices();
        reload(true);
    });
    // Until the first list is ready, the picker waits.
    m_picker->hide();
    connect(this, &platform::Screen::didAppear, this, &ChordBrowserScreen::viewDidAppear);
}

ChordBrowserScreen::~ChordBrowserScreen() {
    // The carousel outlives nothing of ours: detach it before our members go.
    m_carousel->setSource({});
}

// Replaces the texts alone. Follow it with reload(), because the carousel's item indexes refer to
// the list as it was last counted.
void ChordBrowserScreen::updateChordChoices() {
    m_chordChoices = buildChoices();
}

void ChordBrowserScreen::reload(bool toFirst) {
    m_carousel->reloadData();
    if (toFirst)
        m_carousel->scrollToItemAtIndex(0, true);
}

void ChordBrowserScreen::dismissSettings() {
    m_events.announceVisualSettingsChanged();
}

void ChordBrowserScreen::viewDidAppear() {
    updateChordChoices();
    reload(false);
    m_picker->show();
}

void ChordBrowserScreen::resizeEvent(QResizeEvent*) {
    // The picker gets 216 pixels but at most half the height: 800 leaves 584 for the cards, while
    // 300 is split 150 and 150.
    const int picker = std::min(kPickerHeight, height() / 2);
    m_carousel->setGeometry(0, 0, width(), height() - picker);
    m_picker->setGeometry(0, height() - picker, width(), picker);
}

}  // namespace ui::chords
