#include "ui/player/player_glass_tray.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "gfx/painter_canvas.h"
#include "player/player.h"
#include "ui/kit/fit_width_label.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/label_kerning.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"
#include "ui/player/glass_accessibility.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_icon.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/glass_slider.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_host.h"
#include "ui/player/tray_chord_page.h"
#include "ui/player/tray_count_in_page.h"
#include "ui/player/tray_key_page.h"
#include "ui/player/tray_mixer_page.h"
#include "ui/player/tray_practice_page.h"
#include "ui/player/tray_tempo_page.h"
#include "ui/player/tray_text.h"

namespace ui::player {

using kit::IconImages;
using kit::StyleKit;
namespace icon = kit::icon;

// A downward drag of this length on the tray's free area closes it, like a swipe.
constexpr double kSwipeDownDistance = 40;
// The hint line keeps clear of the glass's rim (5 points in from the tray's sides).
// The smallest the tray shrinks to (a window at its minimum size needs about a half).
constexpr double kMinimumScale = 0.4;

PlayerGlassTray::PlayerGlassTray(PlayerHost& host, PlayerControls& controls,
                                 const PlayerServices& services, QWidget* parent)
    : QWidget(parent),
      m_host(host),
      m_controls(controls),
      m_services(services),
      m_practicePage(std::make_unique<TrayPracticePage>(*this)),
      m_chordPage(std::make_unique<TrayChordPage>(*this)),
      m_countInPage(std::make_unique<TrayCountInPage>(*this)),
      m_tempoPage(std::make_unique<TrayTempoPage>(*this)),
      m_mixerPage(std::make_unique<TrayMixerPage>(*this)),
      m_keyPage(std::make_unique<TrayKeyPage>(*this)) {
    connect(m_practicePage.get(), &TrayPracticePage::soundSettingsChanged, this,
            &PlayerGlassTray::soundSettingsChanged);
    connect(m_practicePage.get(), &TrayPracticePage::practiceModeChanged, this,
            &PlayerGlassTray::practiceModeChanged);
    connect(m_chordPage.get(), &TrayChordPage::chordStripChosen, this,
            &PlayerGlassTray::chordStripChosen);
    connect(m_chordPage.get(), &TrayChordPage::chordLibraryRequested, this,
            &PlayerGlassTray::chordLibraryRequested);
    connect(m_chordPage.get(), &TrayChordPage::chartDisplaySettingsRequested, this,
            &PlayerGlassTray::chartDisplaySettingsRequested);
    connect(m_chordPage.get(), &TrayChordPage::hideControlsRequested, this,
            &PlayerGlassTray::hideControlsRequested);
    connect(m_tempoPage.get(), &TrayTempoPage::tempoChosen, this, &PlayerGlassTray::tempoChosen);
    connect(m_tempoPage.get(), &TrayTempoPage::chorusesChosen, this,
            &PlayerGlassTray::chorusesChosen);
    connect(m_mixerPage.get(), &TrayMixerPage::soundSettingsChanged, this,
            &PlayerGlassTray::soundSettingsChanged);
    connect(m_keyPage.get(), &TrayKeyPage::keyChosen, this, &PlayerGlassTray::keyChosen);
    connect(m_keyPage.get(), &TrayKeyPage::chartRedrawRequested, this,
            &PlayerGlassTray::chartRedrawRequested);
    installGlassAccessibility();
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(loc("__PLAYER_SETTINGS__"));
    resize(kWidth, kHeight);
    hide();
    m_controls.installEventFilter(this);
}

PlayerGlassTray::~PlayerGlassTray() {
    watchWindow(false);
    m_services.scheduler.cancel(m_pendingConfigure);
}

TrayPageContent* PlayerGlassTray::content(TrayPage page) {
    switch (page) {
        case TrayPage::Style:
            return tableView();
        case TrayPage::Practice:
            return m_practicePage.get();
        case TrayPage::ChordDiagrams:
            return m_chordPage.get();
        case TrayPage::CountInAndClick:
            return m_countInPage.get();
        case TrayPage::Tempo:
        case TrayPage::Repeats:
            return m_tempoPage.get();
        case TrayPage::Mixer:
            return m_mixerPage.get();
        case TrayPage::Transposition:
            return m_keyPage.get();
        default:
            return nullptr;
    }
}

QList<TrayPageContent*> PlayerGlassTray::contents() {
    return {tableView(),         m_mixerPage.get(), m_practicePage.get(), m_chordPage.get(),
            m_countInPage.get(), m_tempoPage.get(), m_keyPage.get()};
}

void PlayerGlassTray::chordDiagramSelected() {
    m_chordPage->chordDiagramSelected();
}

void PlayerGlassTray::setDefaultKeySignature(const QString& key) {
    m_keyPage->setDefaultKeySignature(key);
}

const QString& PlayerGlassTray::defaultKeySignature() const {
    return m_keyPage->defaultKeySignature();
}

void PlayerGlassTray::setTransposedKeySignatureValue(std::optional<int> key) {
    m_keyPage->setTransposedKeySignatureValue(key);
}

std::optional<int> PlayerGlassTray::transposedKeySignatureValue() const {
    return m_keyPage->transposedKeySignatureValue();
}

void PlayerGlassTray::transposeUp() {
    m_keyPage->transposeUp();
}

void PlayerGlassTray::transposeDown() {
    m_keyPage->transposeDown();
}

void PlayerGlassTray::resetToDefaultKeySignature() {
    m_keyPage->resetToDefaultKeySignature();
}

void PlayerGlassTray::setTransposedKeySignature(std::optional<int> key) {
    m_keyPage->setTransposedKeySignature(key);
}

void PlayerGlassTray::setTempo(int bpm) {
    m_tempoPage->setTempo(bpm);
}

int PlayerGlassTray::tempo() const {
    return m_tempoPage->tempo();
}

void PlayerGlassTray::setChoruses(int count) {
    m_tempoPage->setChoruses(count);
}

int PlayerGlassTray::choruses() const {
    return m_tempoPage->choruses();
}

void PlayerGlassTray::hideSlideHelpMessage() {
    // Only the pages set by a drag on the control bar have one.
    if (QLabel* hint =
            m_page == TrayPage::Transposition ? m_keyPage->hint() : m_tempoPage->hint()) {
        takeOut(*hint);
    }
}

void PlayerGlassTray::clickSettingsButtonPressed() {
    m_countInPage->clickSettingsButtonPressed();
}

void PlayerGlassTray::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    gfx::PainterCanvas canvas(painter);
    // The glass: only its top corners show round, its lower edge runs below the tray.
    const gfx::Rect glass{5, 5, width() - 10.0, height() - 10.0 + 20};
    // A soft dark edge outside the glass stands for the panel's shadow.
    for (int ring = 1; ring <= 4; ++ring) {
        const double grow = ring * 1.0;
        icon::stroke(canvas,
                     icon::roundedRect({glass.x - grow, glass.y - grow, glass.width + 2 * grow,
                                        glass.height + 2 * grow},
                                       12 + grow),
                     gfx::Color::rgba(0, 0, 0, 0.14 / ring), icon::strokeStyle(1));
    }
    const gfx::Path path = icon::roundedRect(glass, 12);
    icon::fill(canvas, path, StyleKit::blueGlassColor());
    // The rim with its glow: a wide faint line under the 1-point one.
    const gfx::Color rim = gfx::Color::rgba(0.571, 0.832, 0.989, 0.7);
    icon::stroke(canvas, path, rim.withAlpha(0.25), icon::strokeStyle(3));
    icon::stroke(canvas, path, rim, icon::strokeStyle(1));
}

void PlayerGlassTray::slideTo(int y, bool animated, std::function<void()> done) {
    // A slide that gives way to another never ends: its `done` goes with it.
    m_services.animator.stop(m_slide);
    m_slideDone = std::move(done);
    m_slidingUp = y < m_controls.y();
    if (!animated) {
        move(x(), y);
        finishSlide();
        return;
    }
    const int from = this->y();
    m_slide = m_services.animator.animate(
        kSlideMs, this,
        [this, from, y](double p) { move(x(), from + static_cast<int>((y - from) * p)); },
        [this] { finishSlide(); });
}

void PlayerGlassTray::finishSlide() {
    if (std::function<void()> done = std::exchange(m_slideDone, {})) {
        done();
    }
}

int PlayerGlassTray::leftOver(const QWidget& bar) const {
    return bar.x() + (bar.width() - width()) / 2;
}

void PlayerGlassTray::setVisibleFromView(bool visible, QWidget* bar, bool animated) {
    if (bar == nullptr) {
        return;
    }
    if (visible) {
        Q_EMIT stripsDismissed();
        fitToRoom();
        // Centred over the bar, as the tablet's tray sits over the chart.
        if (!m_visible) {
            move(leftOver(*bar), bar->y());
        } else {
            move(leftOver(*bar), y());
        }
        show();
        stackUnder(bar);
        watchWindow(true);
        slideTo(bar->y() - height(), animated, [this] {
            m_visible = true;
            setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    (void)m_services.defaults.synchronize();
    for (TrayPageContent* page : contents()) {
        page->trayClosing();
    }
    watchWindow(false);
    slideTo(bar->y(), animated, [this] {
        hide();
        m_visible = false;
        hideAllComponents();
        for (TrayPageContent* page : contents()) {
            page->trayClosed();
        }
    });
}

void PlayerGlassTray::followBar() {
    if (isHidden()) {
        return;  // fitted when it opens next
    }
    fitToRoom();
    const bool sliding = m_services.animator.isRunning(m_slide);
    const bool up = sliding ? m_slidingUp : true;
    move(leftOver(m_controls), up ? m_controls.y() - height() : m_controls.y());
    if (sliding) {
        m_services.animator.stop(m_slide);
        finishSlide();
    }
}

void PlayerGlassTray::didSwipeDown() {
    setVisibleFromView(false, &m_controls, true);
    Q_EMIT pagingGivenBack();
    m_controls.deselectAllButtonsAfterDelay(0.2);
}

void PlayerGlassTray::mousePressEvent(QMouseEvent* event) {
    m_pressPoint = event->position();
    if (TrayPageContent* own = content(m_page)) {
        own->trayPressed();
    }
}

void PlayerGlassTray::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressPoint) {
        const QPointF moved = event->position() - *m_pressPoint;
        if (moved.y() >= kSwipeDownDistance && std::abs(moved.x()) < moved.y()) {
            didSwipeDown();
        }
    }
    m_pressPoint.reset();
}

void PlayerGlassTray::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void PlayerGlassTray::keyPressEvent(QKeyEvent* event) {
    if (!m_visible ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The open page's keys, from the tray or from a component that left them: Escape
    // closes it, Right and Up step its value up, Left and Down down; the paging keys
    // end here too, so that no key of the page turns the song under it.
    switch (event->key()) {
        case Qt::Key_Escape:
            didSwipeDown();
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Down:
            if (TrayPageContent* page = content(m_page)) {
                const bool up = event->key() == Qt::Key_Right || event->key() == Qt::Key_Up;
                (void)page->stepByKey(up ? 1 : -1);
            }
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void PlayerGlassTray::watchWindow(bool on) {
    QWindow* handle = on ? window()->windowHandle() : nullptr;
    if (handle == m_watchedWindow) {
        return;
    }
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = handle;
    if (handle != nullptr) {
        handle->installEventFilter(this);
    }
}

bool PlayerGlassTray::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_controls &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        followBar();
    }
    // The window hears every press before the widget under it does.
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == m_watchedWindow && isVisible() &&
        (press || event->type() == QEvent::MouseButtonDblClick)) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QWidget* target = window()->childAt(at);
        if (target == nullptr) {
            target = window();
        }
        if (isFadingOut(target)) {
            return true;  // a control on its way out takes no press
        }
        // A click anywhere outside the tray and its bar closes it, as a tap beside it
        // does; the click goes on to what it fell on.
        if (press && m_visible && target != this && !isAncestorOf(target) &&
            target != &m_controls && !m_controls.isAncestorOf(target)) {
            didSwipeDown();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PlayerGlassTray::isFadingOut(const QWidget* widget) const {
    for (; widget != nullptr && widget != this; widget = widget->parentWidget()) {
        if (m_fadedOut.contains(widget)) {
            return true;
        }
    }
    return false;
}

void PlayerGlassTray::stopFade(const QWidget& component) {
    if (auto found = m_fades.find(&component); found != m_fades.end()) {
        m_services.animator.stop(found->second);
        m_fades.erase(found);
    }
}

void PlayerGlassTray::fadeTo(QWidget* component, double alpha, qint64 ms) {
    if (component == nullptr) {
        return;
    }
    stopFade(*component);
    if (alpha > 0) {
        if (m_fadedOut.erase(component) > 0) {
            component->show();
        }
    } else if (component->isVisibleTo(this)) {
        // Inert from the start of the fade (the filter eats its presses), hidden at its
        // end: a control no one sees takes no click and leaves the accessibility tree.
        m_fadedOut.insert(component);
    }
    m_fades[component] = m_services.animator.fade(*component, alpha, ms, [this, component, alpha] {
        m_fades.erase(component);
        if (alpha <= 0 && m_fadedOut.contains(component)) {
            hideComponent(*component);
        }
    });
}

void PlayerGlassTray::flash(QWidget* component, qint64 ms) {
    if (component == nullptr || !isOnPage(*component)) {
        return;
    }
    stopFade(*component);
    m_fadedOut.erase(component);
    platform::Animator::setOpacity(*component, 1);
    component->show();
    fadeTo(component, 0, ms);
}

void PlayerGlassTray::takeOut(QWidget& component) {
    stopFade(component);
    platform::Animator::setOpacity(component, 0);
    if (component.isVisibleTo(this)) {
        m_fadedOut.insert(&component);
        hideComponent(component);
    }
}

bool PlayerGlassTray::isOnPage(const QWidget& component) const {
    return component.isVisibleTo(this) || m_fadedOut.contains(&component);
}

void PlayerGlassTray::attach(QWidget* component, std::optional<double> alpha) {
    if (component == nullptr) {
        return;
    }
    stopFade(*component);
    m_fadedOut.erase(component);
    platform::Animator::setOpacity(*component, alpha.value_or(0));
    component->show();
    component->raise();
}

QList<QWidget*> PlayerGlassTray::shownComponents() const {
    QList<QWidget*> shown;
    for (const QPointer<QWidget>& component : m_components) {
        if (component != nullptr && component->isVisibleTo(this)) {
            shown.append(component);
        }
    }
    return shown;
}

void PlayerGlassTray::hideAllComponents() {
    for (TrayPageContent* page : contents()) {
        page->componentsHidden();
    }
    for (const QPointer<QWidget>& component : m_components) {
        if (component != nullptr) {
            stopFade(*component);
            hideComponent(*component);
        }
    }
    m_fadedOut.clear();
}

void PlayerGlassTray::hideComponent(QWidget& component) {
    // A component that goes with the keyboard (a page switch, a fade) leaves it to the
    // tray: Qt would pass it on out of the tray (the tab bar, say), and the open page's
    // keys (Escape, the arrows) would no longer be its own.
    const QWidget* focused = QApplication::focusWidget();
    if (isVisible() && focused != nullptr &&
        (focused == &component || component.isAncestorOf(focused))) {
        setFocus(Qt::OtherFocusReason);
    }
    component.hide();
}

void PlayerGlassTray::configureAs(TrayPage page, bool fastSetting) {
    if (fastSetting && !allowsFastSetting(page)) {
        return;
    }
    m_fastSetting = fastSetting;
    // Before the page's texts are made: the key name's spans take the scale's sizes.
    fitToRoom();
    tableView();
    if (!m_isAnimatingConfiguration && m_visible && m_page != page) {
        m_isAnimatingConfiguration = true;
        for (QWidget* component : shownComponents()) {
            fadeTo(component, 0, kFadeMs);
        }
        // The page field already names the latest request when the fade ends.
        m_services.animator.animate(kFadeMs, this, {},
                                    [this] { m_isAnimatingConfiguration = false; });
    }
    m_page = page;
    if (m_isAnimatingConfiguration) {
        // Built once the fade-out has ended; a later request replaces this one, so the
        // last of several quick switches is the page that shows.
        m_services.scheduler.cancel(m_pendingConfigure);
        m_pendingConfigure = m_services.scheduler.afterMs(kRetryMs, this, [this, page] {
            m_pendingConfigure = 0;
            configureAs(page, m_fastSetting);
        });
        return;
    }
    hideAllComponents();
    buildPage(page, fastSetting);
    setupUIinLandscape(false);
    fadeInPage(page);
    // A page switched to from the control bar has the keys, as a page opened does.
    if (m_visible) {
        setFocus(Qt::OtherFocusReason);
    }
}

void PlayerGlassTray::buildPage(TrayPage page, bool fastSetting) {
    if (TrayPageContent* own = content(page)) {
        own->build(fastSetting);
    }
}

void PlayerGlassTray::fadeInPage(TrayPage page) {
    QList<TrayFade> targets;
    if (TrayPageContent* own = content(page)) {
        targets = own->fadeTargets();
    }
    std::set<const QWidget*> fadingIn;
    for (const TrayFade& target : targets) {
        // A component not on this page fades without effect: it stays hidden.
        if (target.component->isVisibleTo(this)) {
            fadeTo(target.component, target.alpha, kFadeMs);
            if (target.alpha > 0) {
                fadingIn.insert(target.component);
            }
        }
    }
    // What the page built but shows only on a later choice (the chord page's buttons
    // with its strip off) is out until then, as a faded control is.
    for (QWidget* component : shownComponents()) {
        if (!fadingIn.contains(component) && platform::Animator::opacity(*component) <= 0) {
            takeOut(*component);
        }
    }
}

void PlayerGlassTray::sliderValueChanged(float value) {
    switch (m_page) {
        case TrayPage::Tempo:
        case TrayPage::Repeats:
            m_tempoPage->sliderMoved(value);
            break;
        case TrayPage::Transposition:
            m_keyPage->sliderMoved(value);
            break;
        case TrayPage::CountInAndClick:
            m_countInPage->sliderMoved(value);
            break;
        default:
            break;
    }
}

void PlayerGlassTray::fitToRoom() {
    // The control bar's top is the room's bottom; the screen's top its top.
    const double room = m_controls.parentWidget() == parentWidget() ? m_controls.y() : kHeight;
    const double scale = std::clamp(room / kHeight, kMinimumScale, 1.0);
    if (scale != m_scale) {
        m_scale = scale;
        setupUIinLandscape(false);
    }
}

void PlayerGlassTray::setupUIinLandscape(bool) {
    // The tablet layout, one for both orientations in the 384 x 420 tray, at the scale.
    const double s = m_scale;
    const TrayLayout layout(s);
    const auto px = [&layout](double v) { return layout.px(v); };
    resize(px(kWidth), px(kHeight));
    // The texts shrink with their components (the style table's rows scroll instead), so
    // do the round buttons' drawings; then each page places its own.
    for (const QPointer<QWidget>& component : m_components) {
        if (component != nullptr && qobject_cast<QTreeWidget*>(component.data()) == nullptr) {
            layout.scaleFont(*component);
        }
        if (auto* button = qobject_cast<RoundGlassButton*>(component.data())) {
            button->setScale(s);
        }
    }
    for (TrayPageContent* page : contents()) {
        page->layOut(layout);
    }
}

QLabel* PlayerGlassTray::makeLabel() {
    return setUpLabel(new QLabel(this));
}

QLabel* PlayerGlassTray::setUpLabel(QLabel* label) {
    label->setAttribute(Qt::WA_TranslucentBackground);
    kit::setTextColor(*label, StyleKit::mainTintColor());
    label->setFont(StyleKit::mediumTextFont());
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    addComponent(*label);
    return label;
}

GlassSlider* PlayerGlassTray::makeSlider() {
    auto* slider = new GlassSlider(this);
    addComponent(*slider);
    return slider;
}

void PlayerGlassTray::addComponent(QWidget& component) {
    platform::Animator::setOpacity(component, 0);
    component.hide();
    m_components.emplace_back(&component);
}

QLabel* PlayerGlassTray::titleLabel() {
    switch (m_page) {
        case TrayPage::Style:
            return nullptr;
        case TrayPage::Tempo:
        case TrayPage::Repeats:
            return m_tempoPage->title().label();
        case TrayPage::Transposition:
            return m_keyPage->title().label();
        case TrayPage::Mixer:
            return m_mixerPage->title().label();
        case TrayPage::Practice:
            return m_practicePage->title().label();
        case TrayPage::ChordDiagrams:
            return m_chordPage->title().label();
        case TrayPage::CountInAndClick:
            return m_countInPage->title().label();
    }
    return nullptr;
}

QLabel* PlayerGlassTray::mainBigTextLabel() {
    return m_page == TrayPage::Transposition ? m_keyPage->bigValue() : m_tempoPage->bigValue();
}

QLabel* PlayerGlassTray::secondaryTextLabel() {
    switch (m_page) {
        case TrayPage::Transposition:
            return m_keyPage->hint();
        case TrayPage::Mixer:
            return m_mixerPage->hint();
        default:
            return m_tempoPage->hint();
    }
}

QLabel* PlayerGlassTray::makeHint() {
    // Sized down to its width rather than cut off.
    QLabel* hint = setUpLabel(new kit::FitWidthLabel(this));
    kit::setTextColor(*hint, StyleKit::mainTintColor().withAlpha(0.6));
    return hint;
}

QLabel* PlayerGlassTray::glassIcon() {
    return m_tempoPage->icon();
}

GlassIcon* PlayerGlassTray::makeIcon() {
    auto* icon = new GlassIcon(this);
    setUpLabel(icon);
    return icon;
}

GlassSlider* PlayerGlassTray::glassSlider() {
    switch (m_page) {
        case TrayPage::Transposition:
            return m_keyPage->slider();
        case TrayPage::CountInAndClick:
            return m_countInPage->slider();
        default:
            return m_tempoPage->slider();
    }
}

PlusMinusButtons& PlayerGlassTray::shownSteps() {
    return m_page == TrayPage::Transposition ? m_keyPage->steps() : m_tempoPage->steps();
}

RoundGlassButton* PlayerGlassTray::plusButton() {
    return shownSteps().plus();
}

RoundGlassButton* PlayerGlassTray::minusButton() {
    return shownSteps().minus();
}

RoundGlassButton* PlayerGlassTray::clickSettingsButton() {
    switch (m_page) {
        case TrayPage::Mixer:
            return m_mixerPage->countInButton();
        case TrayPage::CountInAndClick:
            return m_countInPage->countInButton();
        default:
            return m_tempoPage->countInButton();
    }
}

RoundGlassButton* PlayerGlassTray::makeCountInButton() {
    RoundGlassButton* button =
        RoundGlassButton::glassButtonWithImage(IconImages::imageOfMetronomeIcon(), this);
    button->resize(48, 48);
    button->setAccessibleName(loc("COUNT_IN"));
    connect(button, &QAbstractButton::clicked, this, &PlayerGlassTray::clickSettingsButtonPressed);
    addComponent(*button);
    return button;
}

TrayStylePage* PlayerGlassTray::tableView() {
    if (m_tableView == nullptr) {
        auto* page = new TrayStylePage(*this);
        m_tableView = page;
        page->setStyle(m_style);
        connect(page, &TrayStylePage::styleChosen, this, [this](const QString& style) {
            m_style = style;
            Q_EMIT styleChosen(style);
        });
        addComponent(*page);
    }
    return m_tableView;
}

void PlayerGlassTray::loadStylesDictionary() {
    tableView()->loadStylesDictionary();
}

void PlayerGlassTray::setStyle(const QString& style) {
    m_style = style;
    if (m_tableView != nullptr) {
        m_tableView->setStyle(style);
    }
}

}  // namespace ui::player
