/*
 * Transposes the song and shows the result. The song's key is held as a name and the chosen key as
 * an optional table index from 0 to 11, where no value means the song's own key. Slider, steps and
 * staff click end in setTransposedKeySignature, which redraws slider, key name and staff, while
 * keyChosen is emitted by the callers. A slider release commits once more after a delay. The
 * instrument menu works beside this: it stores a preference, and the key controls are faded out
 * while it is open.
 */
#include "ui/player/tray_key_page.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "model/keys.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/style_kit.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_slider.h"
#include "ui/player/player_controls.h"
#include "ui/player/radial_menu.h"
#include "ui/player/slider_maps.h"
#include "ui/player/transposition_staff_view.h"
#include "ui/player/tray_text.h"

namespace ui::player {

namespace maps = slider_maps;
using kit::IconImages;
using kit::StyleKit;

namespace {

constexpr double kKeyCommitSeconds = 0.5;
// In the order of the menu's pictures. Menu items count from 1, so item 2 is index 1, "Bb".
const QStringList kGlobalKeys{"C", "Bb", "Eb", "F", "G"};

// A key value as the key table holds it: number notation (12) and anything outside
// 0..11 wrap into the table instead of running past it.
int tableKey(int value) {
    // The remainder keeps the sign in C++, hence the added 12: -1 gives -1, then 11, and stays 11.
    // 12 gives 0.
    return ((value % 12) + 12) % 12;
}

QString withMusicSigns(QString key) {
    // The replacement heeds case, so in "Bb" the note letter stays and the small b becomes the
    // flat sign. It is meant for bare key names; a small b in other text would change too.
    key.replace(QLatin1Char('b'), QStringLiteral("\u266D"));
    key.replace(QLatin1Char('#'), QStringLiteral("\u266F"));
    return key;
}

QString fontSpan(const QString& text, const QFont& font, double scale,
                 std::optional<int> kerning = {}) {
    // A font sized in points reports -1 as its pixel size. Its point number is then used as the
    // pixel count.
    const int size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSize();
    // The rounded size is held at 1 or more, so a tiny scale can't ask for a font of 0 pixels.
    QString style = QStringLiteral("font-family:'%1'; font-size:%2px;")
                        .arg(font.family())
                        .arg(std::max(1L, std::lround(size * scale)));
    if (font.weight() != QFont::Normal) {
        style += QStringLiteral(" font-weight:%1;").arg(static_cast<int>(font.weight()));
    }
    if (kerning) {
        // The spacing scales with the text: -5 at scale 2 becomes -10 pixels.
        style += QStringLiteral(" letter-spacing:%1px;").arg(*kerning * scale);
    }
    // Escaped because the label reads it as rich text. Both parts go in through one call, so a
    // percent sign in the text isn't taken for a place marker.
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text.toHtmlEscaped());
}

}  // namespace

TrayKeyPage::TrayKeyPage(TrayPageFrame& frame)
    : m_frame(frame),
      m_title(frame),
      m_steps(frame, *this, {[this] { transposeUp(); }, [this] { transposeDown(); }, {}}) {}

TrayKeyPage::~TrayKeyPage() {
    // A released slider may still have its delayed commit waiting, and that call uses this page.
    m_frame.services().scheduler.cancel(m_keyCommit);
}

void TrayKeyPage::build(bool fastSetting) {
    m_frame.attach(slider());
    slider()->setAccessibleName(loc("KEY_SIGNATURE"));
    slider()->setAccessibilityIncrementValue(0.1f);
    slider()->setTextOnly(fastSetting);
    // The fast setting shows the slider with a hint and leaves out the steps and the instrument
    // button with its label.
    if (fastSetting) {
        hint()->setText(loc("SLIDE_TO_SET"));
        m_frame.attach(hint(), 1.0);
    } else {
        m_frame.attach(m_steps.plus());
        m_frame.attach(m_steps.minus());
        m_steps.setAccessibleNames(loc("__TRANSPOSITION__"));
        m_frame.attach(globalTransButton());
        m_frame.attach(globalTransLabel());
    }
    m_title.setText(loc("__TRANSPOSITION__").toUpper());
    m_frame.attach(m_title.label());
    m_frame.attach(bigValue());
    // Put at the bottom of the stacking order, so the large label can't cover the controls it
    // overlaps.
    bigValue()->lower();
    m_frame.attach(transpositionStaff());
    // Gives the setter the value already held, to fill slider, name and staff from it. No
    // keyChosen goes out, since the key has not changed.
    setTransposedKeySignature(m_transposedKey);
    configureGlobalTransButtonSpecificKey(false);
}

QList<TrayFade> TrayKeyPage::fadeTargets() {
    // The instrument label gets 0 because it belongs to the open menu: fadeKeyControls brings it
    // up while the key controls are out.
    return {{m_title.label()}, {bigValue()}, {transpositionStaff(), 0.9}, {m_steps.plus()},
            {m_steps.minus()}, {slider()},   {globalTransButton()},       {globalTransLabel(), 0}};
}

GlassSlider* TrayKeyPage::slider() {
    return madeOnce(m_slider, [this] {
        GlassSlider* slider = m_frame.makeSlider();
        connect(slider, &GlassSlider::valueChangedByUser, this, &TrayKeyPage::sliderMoved);
        connect(slider, &GlassSlider::released, this, &TrayKeyPage::sliderReleased);
        // Tab reads the page as it is drawn: the slider under plus and minus.
        QWidget::setTabOrder(m_steps.plus(), slider);
        return slider;
    });
}

QLabel* TrayKeyPage::bigValue() {
    return madeOnce(m_bigValue, [this] { return makeBigValueLabel(m_frame); });
}

QLabel* TrayKeyPage::hint() {
    return madeOnce(m_hint, [this] { return m_frame.makeHint(); });
}

void TrayKeyPage::layOut(const TrayLayout& layout) {
    m_title.layOut(layout);
    placeHint(layout, *hint());
    placeBigValue(layout, *bigValue());
    m_steps.layOut(layout);
    layout.place(*slider(), 30, 310, 324, 50);
    // The staff draws at its own scale.
    TranspositionStaffView* staff = transpositionStaff();
    // The scale has to be set before the move, because the line below centres the staff by its new
    // size. With a width of 136 the left edge lies 68 left of the centre, with a height of 100 the
    // top lies 50 above it.
    staff->setScale(layout.scale());
    staff->move(layout.px(192) - staff->width() / 2, layout.px(220) - staff->height() / 2);
    layout.centre(*globalTransButton(), 30, 30);
    layout.place(*globalTransLabel(), 50, 220, 300, 60);
    // The key name's spans carry their sizes: made again at this scale while it shows.
    if (!m_keyNameHtml.isEmpty() && bigValue()->text() == m_keyNameHtml) {
        setMainLabelToKeySignature(m_keyName);
    }
    if (m_globalTransMenu != nullptr) {
        // The menu covers the whole surface and opens around its button, so this has to follow the
        // placing of the button above.
        m_globalTransMenu->setGeometry(m_frame.surface().rect());
        m_globalTransMenu->setCentre(globalTransButton()->geometry().center());
    }
}

void TrayKeyPage::componentsHidden() {
    // The instrument menu is made anew at the next press of its button.
    if (m_globalTransMenu != nullptr) {
        m_globalTransMenu->close();
        m_globalTransMenu->deleteLater();
        // deleteLater leaves the object alive until the event loop runs, so the QPointer would not
        // be null yet. Cleared by hand, the next press makes a new menu at once.
        m_globalTransMenu = nullptr;
        // The menu may go in the middle of opening or closing. The flag is cleared so the next
        // press of the button is not ignored.
        m_isAnimating = false;
    }
}

void TrayKeyPage::sliderMoved(float position) {
    const int key = maps::keyPlusOffset(songKeyValue(), maps::keyOffsetForPosition(position));
    // Compared before the setter overwrites the old key; no chosen key counts as the song's own.
    // If 5 is chosen and the slider moves within the step of 5, the display is set again but no
    // keyChosen goes out.
    const bool changed = m_transposedKey ? key != *m_transposedKey : key != songKeyValue();
    setTransposedKeySignature(key);
    if (changed) {
        Q_EMIT keyChosen(key);
    }
}

int TrayKeyPage::songKeyValue() const {
    return tableKey(model::integerValueOfKeySignature(m_defaultKeySignature));
}

void TrayKeyPage::setDefaultKeySignature(const QString& key) {
    // Only stored. The display follows at the next call of setTransposedKeySignature, which build
    // makes.
    m_defaultKeySignature = key;
}

void TrayKeyPage::setTransposedKeySignatureValue(std::optional<int> key) {
    // Wraps and stores the key without redrawing or emitting; build shows it later. Use
    // setTransposedKeySignature to change an open page.
    m_transposedKey = key ? std::optional<int>(tableKey(*key)) : std::nullopt;
}

void TrayKeyPage::transposeUp() {
    const int current = m_transposedKey.value_or(songKeyValue());
    // Goes round at the end of the table: 11 is followed by 0. Without a chosen key the step
    // starts from the song's own.
    setTransposedKeySignature(current >= 11 ? 0 : current + 1);
    Q_EMIT keyChosen(*m_transposedKey);
}

void TrayKeyPage::transposeDown() {
    const int current = m_transposedKey.value_or(songKeyValue());
    // The mirror of transposeUp: below 0 comes 11.
    setTransposedKeySignature(current <= 0 ? 11 : current - 1);
    Q_EMIT keyChosen(*m_transposedKey);
}

bool TrayKeyPage::stepByKey(int direction) {
    // The global transposition's choices fade the steps out: the keys step no key while
    // they are out (the menu's layer stays in the page once made).
    if (m_globalTransMenu != nullptr && m_globalTransMenu->isOpen()) {
        // False tells the caller that the key press was not used here.
        return false;
    }
    // A direction of 0 steps down as well.
    if (direction > 0) {
        transposeUp();
    } else {
        transposeDown();
    }
    return true;
}

void TrayKeyPage::resetToDefaultKeySignature() {
    // Clears the choice instead of storing the song's key, so the page follows if the song's key
    // changes later. The signal carries a number, so the song's own key is sent.
    setTransposedKeySignature(std::nullopt);
    Q_EMIT keyChosen(songKeyValue());
}

void TrayKeyPage::setTransposedKeySignature(std::optional<int> key) {
    m_transposedKey = key ? std::optional<int>(tableKey(*key)) : std::nullopt;
    const int song = songKeyValue();
    // Both keys lie in 0 to 11, so the offset lies in -11 to 11 and is not wrapped here: song key
    // 10 and chosen key 1 give -9, not 3.
    const int offset = m_transposedKey ? *m_transposedKey - song : 0;
    slider()->setValue(maps::positionForKeyOffset(offset));
    // Emptied first, so the default text stands there just when the song's own key shows. The
    // spoken text below depends on this.
    slider()->setText(QString());
    // The mode comes from the song's key: a minor song stays minor in the chosen key.
    const bool minor = model::isMinorKey(m_defaultKeySignature);
    // A chosen key equal to the song's is shown like no choice at all, although the optional keeps
    // its value.
    if (m_transposedKey && *m_transposedKey != song) {
        const QString name = model::nameOfKeySignatureValue(*m_transposedKey, minor);
        setMainLabelToKeySignature(withMusicSigns(name));
        // The staff gets the plain name with b and #, while the label gets the version with music
        // signs.
        transpositionStaff()->configureForKeySignature(name);
    } else {
        slider()->setText(loc("DEFAULT_KEY_SIGNATURE"));
        setMainLabelToKeySignature(withMusicSigns(m_defaultKeySignature));
        transpositionStaff()->configureForKeySignature(m_defaultKeySignature);
        Q_EMIT chartRedrawRequested();
    }
    // Has to come last, since it reads the slider text set above.
    setAccessibilityTranspositionValues();
}

void TrayKeyPage::setMainLabelToKeySignature(const QString& key) {
    // The signs take the glass fonts: the flat and the sharp their own (drawn closer),
    // the minor dash the big one.
    QString html;
    // One span for a character, because the font can change within a name: in a B flat the letter
    // takes the big font and the sign its own font, drawn 5 closer.
    for (const QChar c : key) {
        if (c == QChar(0x266D)) {
            html += fontSpan(c, StyleKit::glassTrayFlatTextFont(), m_frame.scale(), -5);
        } else if (c == QChar(0x266F)) {
            html += fontSpan(c, StyleKit::glassTraySharpTextFont(), m_frame.scale(), -5);
        } else {
            html += fontSpan(c, StyleKit::glassTrayBigTextFont(), m_frame.scale());
        }
    }
    // Name and markup are both kept for layOut: the markup to see whether the label still shows
    // it, the name to build it again at a new scale.
    m_keyName = key;
    m_keyNameHtml = html;
    bigValue()->setText(html);
    // The plain name, so a screen reader doesn't get the markup.
    bigValue()->setAccessibleName(key);
}

void TrayKeyPage::setAccessibilityTranspositionValues() {
    // Taken from the key table even for the song's own key, so the spoken name has the table's
    // spelling and not that of the stored name.
    const QString name = model::nameOfKeySignatureValue(m_transposedKey.value_or(songKeyValue()),
                                                        model::isMinorKey(m_defaultKeySignature));
    QString spoken = PlayerControls::voiceOverStringForKeySignature(name);
    // The slider has text just at the song's own key, so the note about the default key is added
    // only there.
    if (!slider()->text().isEmpty()) {
        spoken += QStringLiteral(". %1").arg(slider()->text());
    }
    m_steps.setAccessibleDescription(spoken);
    slider()->setAccessibilityValue(spoken);
}

void TrayKeyPage::sliderReleased(float position) {
    // A new release replaces the waiting one. With releases at 0 and 0.3 seconds there is one
    // commit, at 0.8.
    m_frame.services().scheduler.cancel(m_keyCommit);
    m_keyCommit = m_frame.services().scheduler.after(kKeyCommitSeconds, this, [this, position] {
        m_keyCommit = 0;
        // The user may have gone to another page in the half second; the key is then left as it
        // is.
        if (m_frame.currentConfiguration() != TrayPage::Transposition) {
            return;
        }
        // A little past the position, so a release exactly on a key's step keeps it.
        const int key =
            maps::keyPlusOffset(songKeyValue(), maps::keyOffsetForPosition(position + 0.01f));
        setTransposedKeySignature(key);
        // Sent even if sliderMoved has already chosen the same key.
        Q_EMIT keyChosen(key);
    });
}

TranspositionStaffView* TrayKeyPage::transpositionStaff() {
    if (m_transpositionStaff == nullptr) {
        m_transpositionStaff = new TranspositionStaffView(&m_frame.surface());
        m_transpositionStaff->setAccessibleName(loc("KEY_SIGNATURE"));
        // A click on the staff is the way back to the song's own key.
        connect(m_transpositionStaff, &TranspositionStaffView::tapped, this,
                &TrayKeyPage::resetToDefaultKeySignature);
        m_frame.addComponent(*m_transpositionStaff);
    }
    return m_transpositionStaff;
}

RoundGlassButton* TrayKeyPage::globalTransButton() {
    if (m_globalTransButton == nullptr) {
        m_globalTransButton = RoundGlassButton::glassButtonWithImage(
            IconImages::imageOfTransposingInstrumentsIcon(), &m_frame.surface());
        m_globalTransButton->resize(48, 48);
        m_globalTransButton->setAccessibleName(loc("TRANSPOSITION_FOR_WIND_INSTRUMENTS"));
        // A click leaves the keyboard with the page (its arrows step the key), as the
        // menu it opens gives it back there; Tab still reaches the button.
        m_globalTransButton->setFocusPolicy(Qt::TabFocus);
        connect(m_globalTransButton, &QAbstractButton::clicked, this,
                &TrayKeyPage::globalTransButtonPressed);
        m_frame.addComponent(*m_globalTransButton);
    }
    return m_globalTransButton;
}

QLabel* TrayKeyPage::globalTransLabel() {
    if (m_globalTransLabel == nullptr) {
        m_globalTransLabel = m_frame.makeLabel();
        m_globalTransLabel->setWordWrap(true);
        m_globalTransLabel->setText(loc("TRANSPOSITION_FOR_WIND_INSTRUMENTS"));
    }
    return m_globalTransLabel;
}

RadialMenu* TrayKeyPage::globalTransMenu() const {
    return m_globalTransMenu;
}

void TrayKeyPage::configureGlobalTransButtonSpecificKey(bool specificKey) {
    const QString stored = m_frame.services().defaults.stringForKey(
        foundation::settings::kTranspositionPreference.name());
    QImage image = IconImages::imageOfTransposingInstrumentsIcon();
    // Without a specific key the general instruments picture stays, whatever is stored. With one,
    // the C picture also serves an absent or unknown preference.
    if (specificKey) {
        if (stored == QLatin1String("Bb")) {
            image = IconImages::imageOfGlobalTranspositionIconBb();
        } else if (stored == QLatin1String("Eb")) {
            image = IconImages::imageOfGlobalTranspositionIconEb();
        } else if (stored == QLatin1String("F")) {
            image = IconImages::imageOfGlobalTranspositionIconF();
        } else if (stored == QLatin1String("G")) {
            image = IconImages::imageOfGlobalTranspositionIconG();
        } else {
            image = IconImages::imageOfGlobalTranspositionIconC();
        }
    }
    globalTransButton()->setImage(image);
    // The description names the stored preference in both cases, so it can be heard even when the
    // picture doesn't show it.
    globalTransButton()->setAccessibleDescription(
        PlayerControls::voiceOverStringForKeySignature(stored));
}

void TrayKeyPage::fadeKeyControls(bool visible, qint64 ms) {
    for (QWidget* control :
         {static_cast<QWidget*>(m_title.label()), static_cast<QWidget*>(bigValue()),
          static_cast<QWidget*>(hint()), static_cast<QWidget*>(m_steps.minus()),
          static_cast<QWidget*>(m_steps.plus()), static_cast<QWidget*>(transpositionStaff()),
          static_cast<QWidget*>(slider())}) {
        // The fast setting has no steps and the full page has no hint, so controls that are not on
        // the page are passed over.
        if (m_frame.isOnPage(*control)) {
            m_frame.fadeTo(control, visible ? 1 : 0, ms);
        }
    }
    // Runs against the others: the label appears while the key controls are out.
    m_frame.fadeTo(globalTransLabel(), visible ? 0 : 1, ms);
}

void TrayKeyPage::globalTransButtonPressed() {
    // Presses are ignored until the running opening or closing has ended. That takes about 0.7
    // seconds for opening (0.3 and 0.4) and 1.3 for closing (0.6, 0.3 and 0.4).
    if (m_isAnimating) {
        return;
    }
    m_isAnimating = true;
    if (m_globalTransMenu == nullptr) {
        m_globalTransMenu = new RadialMenu({IconImages::imageOfGlobalTranspositionIconC(),
                                            IconImages::imageOfGlobalTranspositionIconBb(),
                                            IconImages::imageOfGlobalTranspositionIconEb(),
                                            IconImages::imageOfGlobalTranspositionIconF(),
                                            IconImages::imageOfGlobalTranspositionIconG()},
                                           m_frame.services().animator, &m_frame.surface());
        // A child widget added to a surface that is already visible stays hidden until it is
        // shown.
        m_globalTransMenu->show();
        connect(m_globalTransMenu, &RadialMenu::itemSelected, this,
                &TrayKeyPage::globalTransMenuSelected);
    }
    // Read before the menu is opened or closed, because the steps that run later need the
    // direction of this press.
    const bool opening = !m_globalTransMenu->isOpen();
    if (opening) {
        // The menu stays in the page between presses, so controls made since may lie above it.
        m_globalTransMenu->raise();
        m_globalTransMenu->openFrom(globalTransButton()->geometry().center());
    } else {
        m_globalTransMenu->close();
    }
    // Captures by value, since it runs after this method has returned. After opening the button
    // shows the stored key, after closing the general picture.
    const auto finish = [this, opening] {
        configureGlobalTransButtonSpecificKey(opening);
        m_frame.services().scheduler.after(0.4, this, [this] {
            m_isAnimating = false;
            // componentsHidden may have dropped the menu during the wait.
            if (m_globalTransMenu != nullptr) {
                for (int i = 1; i <= m_globalTransMenu->itemCount(); ++i) {
                    m_globalTransMenu->item(i)->setAccessibleName(
                        PlayerControls::voiceOverStringForKeySignature(kGlobalKeys[i - 1]));
                }
            }
        });
    };
    if (opening) {
        fadeKeyControls(false, 300);
        m_frame.services().animator.animate(300, this, {}, finish);
    } else {
        // The controls wait 0.6 seconds before they fade back in, which gives the closing menu
        // time to clear the page.
        m_frame.services().scheduler.after(0.6, this, [this, finish] {
            fadeKeyControls(true, 300);
            m_frame.services().animator.animate(300, this, {}, finish);
        });
    }
}

void TrayKeyPage::globalTransMenuSelected(int item) {
    // Items run from 1 to 5; another number would read outside the key list below.
    if (item < 1 || item > kGlobalKeys.size()) {
        return;
    }
    if (m_globalTransMenu != nullptr) {
        m_globalTransMenu->close();
    }
    m_frame.services().scheduler.after(0.3, this, [this] { fadeKeyControls(true, 600); });
    // Item 4 is index 3, "F". Stored before the lines below, because the button's description is
    // read back from the defaults.
    m_frame.services().defaults.setString(foundation::settings::kTranspositionPreference.name(),
                                          kGlobalKeys[item - 1]);
    (void)m_frame.services().defaults.synchronize();
    configureGlobalTransButtonSpecificKey(false);
    // The key is the same as before. It is sent again, after the preference is stored, so that a
    // receiver which reads the preference finds the new one.
    Q_EMIT keyChosen(m_transposedKey.value_or(songKeyValue()));
}

}  // namespace ui::player
