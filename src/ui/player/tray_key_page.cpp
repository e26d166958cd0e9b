// The transposition page: the big key name, the staff, plus and minus, the -5..+6
// slider with its commit after release, and the instrument transposition menu.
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
#include "ui/player/player_glass_tray.h"
#include "ui/player/player_host.h"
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
const QStringList kGlobalKeys{"C", "Bb", "Eb", "F", "G"};

// A key value as the key table holds it: number notation (12) and anything outside
// 0..11 wrap into the table instead of running past it.
int tableKey(int value) {
    return ((value % 12) + 12) % 12;
}

QString withMusicSigns(QString key) {
    key.replace(QLatin1Char('b'), QStringLiteral("\u266D"));
    key.replace(QLatin1Char('#'), QStringLiteral("\u266F"));
    return key;
}

QString fontSpan(const QString& text, const QFont& font, double scale,
                 std::optional<int> kerning = {}) {
    const int size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSize();
    QString style = QStringLiteral("font-family:'%1'; font-size:%2px;")
                        .arg(font.family())
                        .arg(std::max(1L, std::lround(size * scale)));
    if (font.weight() != QFont::Normal) {
        style += QStringLiteral(" font-weight:%1;").arg(static_cast<int>(font.weight()));
    }
    if (kerning) {
        style += QStringLiteral(" letter-spacing:%1px;").arg(*kerning * scale);
    }
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text.toHtmlEscaped());
}

}  // namespace

int PlayerGlassTray::songKeyValue() const {
    return tableKey(model::integerValueOfKeySignature(m_defaultKeySignature));
}

void PlayerGlassTray::setDefaultKeySignature(const QString& key) {
    m_defaultKeySignature = key;
}

void PlayerGlassTray::setTransposedKeySignatureValue(std::optional<int> key) {
    m_transposedKey = key ? std::optional<int>(tableKey(*key)) : std::nullopt;
}

void PlayerGlassTray::transposeUp() {
    const int current = m_transposedKey.value_or(songKeyValue());
    setTransposedKeySignature(current >= 11 ? 0 : current + 1);
    Q_EMIT keyChosen(*m_transposedKey);
}

void PlayerGlassTray::transposeDown() {
    const int current = m_transposedKey.value_or(songKeyValue());
    setTransposedKeySignature(current <= 0 ? 11 : current - 1);
    Q_EMIT keyChosen(*m_transposedKey);
}

void PlayerGlassTray::resetToDefaultKeySignature() {
    setTransposedKeySignature(std::nullopt);
    Q_EMIT keyChosen(songKeyValue());
}

void PlayerGlassTray::setTransposedKeySignature(std::optional<int> key) {
    m_transposedKey = key ? std::optional<int>(tableKey(*key)) : std::nullopt;
    const int song = songKeyValue();
    const int offset = m_transposedKey ? *m_transposedKey - song : 0;
    glassSlider()->setValue(maps::positionForKeyOffset(offset));
    glassSlider()->setText(QString());
    const bool minor = model::isMinorKey(m_defaultKeySignature);
    if (m_transposedKey && *m_transposedKey != song) {
        const QString name = model::nameOfKeySignatureValue(*m_transposedKey, minor);
        setMainLabelToKeySignature(withMusicSigns(name));
        transpositionStaff()->configureForKeySignature(name);
    } else {
        glassSlider()->setText(loc("DEFAULT_KEY_SIGNATURE"));
        setMainLabelToKeySignature(withMusicSigns(m_defaultKeySignature));
        transpositionStaff()->configureForKeySignature(m_defaultKeySignature);
        Q_EMIT chartRedrawRequested();
    }
    setAccessibilityTranspositionValues();
}

void PlayerGlassTray::setMainLabelToKeySignature(const QString& key) {
    // The signs take the glass fonts: the flat and the sharp their own (drawn closer),
    // the minor dash the big one.
    QString html;
    for (const QChar c : key) {
        if (c == QChar(0x266D)) {
            html += fontSpan(c, StyleKit::glassTrayFlatTextFont(), m_scale, -5);
        } else if (c == QChar(0x266F)) {
            html += fontSpan(c, StyleKit::glassTraySharpTextFont(), m_scale, -5);
        } else {
            html += fontSpan(c, StyleKit::glassTrayBigTextFont(), m_scale);
        }
    }
    mainBigTextLabel()->setText(html);
    mainBigTextLabel()->setAccessibleName(key);
}

void PlayerGlassTray::setAccessibilityTranspositionValues() {
    const QString name = model::nameOfKeySignatureValue(m_transposedKey.value_or(songKeyValue()),
                                                        model::isMinorKey(m_defaultKeySignature));
    QString spoken = PlayerControls::voiceOverStringForKeySignature(name);
    if (!glassSlider()->text().isEmpty()) {
        spoken += QStringLiteral(". %1").arg(glassSlider()->text());
    }
    plusButton()->setAccessibleDescription(spoken);
    minusButton()->setAccessibleDescription(spoken);
    glassSlider()->setAccessibilityValue(spoken);
}

void PlayerGlassTray::keySliderReleased(float position) {
    m_services.scheduler.cancel(m_keyCommit);
    m_keyCommit = m_services.scheduler.after(kKeyCommitSeconds, this, [this, position] {
        m_keyCommit = 0;
        if (m_page != TrayPage::Transposition) {
            return;
        }
        // A little past the position, so a release exactly on a key's step keeps it.
        const int key =
            maps::keyPlusOffset(songKeyValue(), maps::keyOffsetForPosition(position + 0.01f));
        setTransposedKeySignature(key);
        Q_EMIT keyChosen(key);
    });
}

TranspositionStaffView* PlayerGlassTray::transpositionStaff() {
    if (m_transpositionStaff == nullptr) {
        m_transpositionStaff = new TranspositionStaffView(this);
        m_transpositionStaff->setAccessibleName(loc("KEY_SIGNATURE"));
        platform::Animator::setOpacity(*m_transpositionStaff, 0);
        m_transpositionStaff->hide();
        connect(m_transpositionStaff, &TranspositionStaffView::tapped, this,
                &PlayerGlassTray::resetToDefaultKeySignature);
        m_components.emplace_back(m_transpositionStaff.data());
    }
    return m_transpositionStaff;
}

RoundGlassButton* PlayerGlassTray::globalTransButton() {
    if (m_globalTransButton == nullptr) {
        m_globalTransButton = RoundGlassButton::glassButtonWithImage(
            IconImages::imageOfTransposingInstrumentsIcon(), this);
        m_globalTransButton->resize(48, 48);
        m_globalTransButton->setAccessibleName(loc("TRANSPOSITION_FOR_WIND_INSTRUMENTS"));
        platform::Animator::setOpacity(*m_globalTransButton, 0);
        m_globalTransButton->hide();
        connect(m_globalTransButton, &QAbstractButton::clicked, this,
                &PlayerGlassTray::globalTransButtonPressed);
        m_components.emplace_back(m_globalTransButton.data());
    }
    return m_globalTransButton;
}

QLabel* PlayerGlassTray::globalTransLabel() {
    if (m_globalTransLabel == nullptr) {
        m_globalTransLabel = makeLabel();
        m_globalTransLabel->setWordWrap(true);
        m_globalTransLabel->setText(loc("TRANSPOSITION_FOR_WIND_INSTRUMENTS"));
    }
    return m_globalTransLabel;
}

void PlayerGlassTray::configureGlobalTransButtonSpecificKey(bool specificKey) {
    const QString stored =
        m_services.defaults.stringForKey(foundation::settings::kTranspositionPreference.name());
    QImage image = IconImages::imageOfTransposingInstrumentsIcon();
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
    globalTransButton()->setAccessibleDescription(
        PlayerControls::voiceOverStringForKeySignature(stored));
}

void PlayerGlassTray::fadeKeyControls(bool visible, qint64 ms) {
    for (QWidget* control :
         {static_cast<QWidget*>(titleLabel()), static_cast<QWidget*>(mainBigTextLabel()),
          static_cast<QWidget*>(secondaryTextLabel()), static_cast<QWidget*>(minusButton()),
          static_cast<QWidget*>(plusButton()), static_cast<QWidget*>(transpositionStaff()),
          static_cast<QWidget*>(glassSlider())}) {
        if (control->isVisibleTo(this)) {
            fadeTo(control, visible ? 1 : 0, ms);
        }
    }
    fadeTo(globalTransLabel(), visible ? 0 : 1, ms);
}

void PlayerGlassTray::globalTransButtonPressed() {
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
                                           m_services.animator, this);
        m_globalTransMenu->show();
        connect(m_globalTransMenu, &RadialMenu::itemSelected, this,
                &PlayerGlassTray::globalTransMenuSelected);
    }
    const bool opening = !m_globalTransMenu->isOpen();
    if (opening) {
        m_globalTransMenu->raise();
        m_globalTransMenu->openFrom(globalTransButton()->geometry().center());
    } else {
        m_globalTransMenu->close();
    }
    const auto finish = [this, opening] {
        configureGlobalTransButtonSpecificKey(opening);
        m_services.scheduler.after(0.4, this, [this] {
            m_isAnimating = false;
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
        m_services.animator.animate(300, this, {}, finish);
    } else {
        m_services.scheduler.after(0.6, this, [this, finish] {
            fadeKeyControls(true, 300);
            m_services.animator.animate(300, this, {}, finish);
        });
    }
}

void PlayerGlassTray::globalTransMenuSelected(int item) {
    if (item < 1 || item > kGlobalKeys.size()) {
        return;
    }
    if (m_globalTransMenu != nullptr) {
        m_globalTransMenu->close();
    }
    m_services.scheduler.after(0.3, this, [this] { fadeKeyControls(true, 600); });
    m_services.defaults.setString(foundation::settings::kTranspositionPreference.name(),
                                  kGlobalKeys[item - 1]);
    (void)m_services.defaults.synchronize();
    configureGlobalTransButtonSpecificKey(false);
    Q_EMIT keyChosen(m_transposedKey.value_or(songKeyValue()));
}

}  // namespace ui::player

namespace ui::player {

RadialMenu* PlayerGlassTray::globalTransMenu() const {
    return m_globalTransMenu;
}

}  // namespace ui::player
