/*
 * Shows one song's chart in a scroll area and ties the chart view, the song menus and a player
 * made on demand together. m_song keeps the stored chart without marks, while the view's copy may
 * carry position markers. showSong hands a song to the player, if there is one, and then to the
 * view; marked charts come back through showMarkedChart, which draws them only when they match
 * m_song. The player reports through the PlayerDisplay methods, which write the status line or
 * pass the call to the menus.
 */
#include "app/chart_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/palette.h"
#include "app/shell_player.h"
#include "audio/audio_kit.h"
#include "chart/chord_code_store.h"
#include "chords/stored_diagram_choice.h"
#include "foundation/dispatch.h"
#include "foundation/localization.h"
#include "foundation/paths.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "player/player.h"
#include "styles/code_pass.h"
#include "ui/events/app_events.h"
#include "ui/kit/style_kit.h"
#include "ui/platform/scheduler.h"
#include "ui/platform/share_dialog.h"
#include "ui/song/song_exports.h"
#include "ui/song/song_menus.h"
#include "ui/song/song_view.h"

#include <QAction>

namespace app {
namespace {

using Kit = ui::kit::StyleKit;

QString text(const char* key) {
    return foundation::tr(QString::fromLatin1(key));
}

QPushButton* makeButton(const char* key, QWidget* parent) {
    auto* button = new QPushButton(text(key), parent);
    button->setFont(Kit::barButtonItemTextFont());
    return button;
}

}  // namespace

ChartScreen::ChartScreen(library::SongBook& book, foundation::Defaults& defaults, AudioSource audio,
                         QWidget* parent)
    : QWidget(parent), m_book(book), m_audio(std::move(audio)) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    m_view = new ui::song::SongView(defaults, center);
    m_view->setHost(this);
    m_view->setIsVisible(true);
    m_view->setAccessibleName(text("app.chart"));
    // The diagram modes' codes, made in the background with the user's chosen diagrams.
    m_codes = std::make_shared<chart::ChordCodeStore>(
        styles::chartCodeGenerator(chords::storedDiagramChoice(m_book)));
    // The view shares the store; this screen keeps its own pointer so that the destructor can ask
    // whether a generation still runs.
    m_view->setChordCodeStore(m_codes);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    // fitChart sets the view's size, so the scroll area must not resize it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is watched rather than this widget, because its width also changes when the
    // vertical scroll bar comes or goes.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Below a short chart: the window's background, not the platform's grey.
    QPalette around = m_scroll->palette();
    around.setColor(QPalette::Window, toQColor(Kit::backgroundColor()));
    m_scroll->setPalette(around);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_scroll->viewport()->setPalette(around);

    m_play = makeButton("app.player.play", this);
    m_stop = makeButton("app.player.stop", this);
    m_status = new QLabel(this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(m_play);
    controls->addWidget(m_stop);
    controls->addWidget(m_status, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addWidget(m_scroll, 1);

    connect(m_play, &QPushButton::clicked, this, [this] { play(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { stop(); });

    // The player marks the playing bar in the chart it announces, the view the selected
    // bars; only this song's marks are drawn (a stop of the song left behind arrives
    // after a switch).
    auto* events = new ui::events::AppEvents(center, this);
    connect(events, &ui::events::AppEvents::chartMarked, this,
            [this](const QString& marked) { showMarkedChart(marked); });
    connect(m_view, &ui::song::SongView::markedChartChanged, this,
            [this](const QString& marked) { showMarkedChart(marked); });

    m_editCommand = new QAction(text("song.menu.edit_command"), this);
    m_shareCommand = new QAction(text("song.menu.share_command"), this);
    m_shareEnvironment = ui::platform::makeDesktopShareEnvironment();
    // The share environment is dereferenced here, so it has to be made first. It is also declared
    // before m_menus, and is therefore destroyed after them.
    m_menus = std::make_unique<ui::song::SongMenus>(
        static_cast<ui::song::SongMenuHost&>(*this),
        ui::song::SongMenuServices{m_book, defaults, center, ui::platform::Scheduler::shared(),
                                   *m_shareEnvironment, foundation::Paths::standard().temporary()});
    connect(m_editCommand, &QAction::triggered, this, [this] { m_menus->editButtonPressed(); });
    connect(m_shareCommand, &QAction::triggered, this, [this] { m_menus->shareButtonPressed(); });
}

// Null until something has made the player; unlike instantiatePlayer, asking here never makes one.
player::Player* ChartScreen::player() {
    return m_player ? &m_player->player() : nullptr;
}

player::Player* ChartScreen::instantiatePlayer() {
    ShellPlayer* shell = ensurePlayer();
    return shell ? &shell->player() : nullptr;
}

// No song shows a default-made one, which replaces the old chart. This goes to showSong, so an
// equal song is loaded again, too.
void ChartScreen::displaySong(const std::optional<model::Song>& song) {
    showSong(song.value_or(model::Song{}));
}

std::optional<QByteArray> ChartScreen::songAsPdf() {
    std::optional<QByteArray> pdf = ui::song::songViewAsPdf(*m_view);
    // Whatever size the view had for the PDF, it ends up fitted to the viewport again.
    fitChart();
    return pdf;
}

void ChartScreen::presentExportScreen() {
    m_menus->presentExportScreen();
}

void ChartScreen::updateExportScreen(const player::ExportScreenState& state) {
    m_menus->updateExportScreen(state);
}

void ChartScreen::dismissExportScreen() {
    m_menus->dismissExportScreen();
}

void ChartScreen::shareAudioFileAtPath(const QString& path) {
    m_menus->shareAudioFileAtPath(path);
}

ChartScreen::~ChartScreen() {
    // A generation still running reads the book, which may go right after the window.
    if (m_codes->isGenerating()) {
        foundation::waitForBackgroundWork();
    }
}

void ChartScreen::showMarkedChart(QString marked) {
    if (marked.startsWith(u'-')) {
        marked.remove(0, 1);
    }
    // The markers are stripped from the incoming chart before comparing, which works only as long
    // as m_song itself stays unmarked.
    if (model::stringByRemovingPositionMarkers(marked) != m_song.chordProgression) {
        return;
    }
    // Only the chart of the view's own copy changes. Writing the marks into m_song would make the
    // next comparison fail and hand a marked chart to the menus.
    model::Song shown = m_view->song();
    shown.chordProgression = marked;
    m_view->setSong(shown);
    m_view->update();
}

void ChartScreen::displaySong(const model::Song& song) {
    // Choosing the shown song again must not stop the playback or scroll the chart back to the
    // top.
    if (song.isEqualToSong(m_song)) {
        return;
    }
    showSong(song);
}

void ChartScreen::showSong(const model::Song& song) {
    if (m_player) {
        m_player->setSong(song);  // stops what plays first
    }
    // From here on showMarkedChart turns away marks that belong to the previous song's chart.
    m_song = song;
    // The key chosen for the song, which the player plays it in, is the key shown.
    m_view->setChosenKey(m_book.transposition(song.title, QString()));
    m_view->setSong(song);
    // fitChart reads this height, so it has to be set before the call.
    m_view->setSizeY(static_cast<float>(song.visualHeight()));
    fitChart();
    m_scroll->verticalScrollBar()->setValue(0);
    m_view->update();
}

bool ChartScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        fitChart();
    }
    return QWidget::eventFilter(watched, event);
}

// The chart is laid out for the width; its height follows, as the page sizes its view.
void ChartScreen::fitChart() {
    // For a viewport 640 wide, unit is 2: the chart's own height gets 20 pixels added and the
    // result is at least 120. The width is kept at 1 or more for a viewport not yet laid out, and
    // the height is rounded up so that no fraction is cut off.
    const int width = std::max(1, m_scroll->viewport()->width());
    const double unit = width / 320.0;
    const double height =
        std::max(m_view->sizeY() * m_view->unitYForWidth(width) + 10 * unit, 60 * unit);
    m_view->setFixedSize(width, static_cast<int>(std::ceil(height)));
}

// Makes the player at the first need and returns the same one afterwards. Without a working output
// it shows the error, returns null and leaves m_player empty, so the next play asks the audio
// source again.
ShellPlayer* ChartScreen::ensurePlayer() {
    if (!m_player) {
        audio::AudioKit* kit = m_audio ? m_audio() : nullptr;
        if (!kit || !kit->outputStatus().ok()) {
            showStatus(text("audio.error.no_output_device"));
            return nullptr;
        }
        // PlayerDisplay is a private base, so the conversion has to happen inside this class;
        // make_unique could not do it from *this.
        player::PlayerDisplay& display = *this;
        m_player = std::make_unique<ShellPlayer>(m_book, *kit, display);
        // showSong passes songs only to a player that exists, so a new one has to be given the
        // shown song here.
        m_player->setSong(m_song);
    }
    return m_player.get();
}

void ChartScreen::play() {
    if (ShellPlayer* shell = ensurePlayer()) {
        // Cleared before playing, so that a message set during play() is not wiped.
        showStatus(QString());
        shell->player().play();
    }
}

void ChartScreen::stop() {
    if (m_player) {
        m_player->player().stop();
    }
}

void ChartScreen::showStatus(const QString& message) {
    m_status->setText(message);
}

// The chart as drawn, with any marks; songChart gives the stored one.
QString ChartScreen::pageChart() const {
    return m_view->song().chordProgression;
}

QSize ChartScreen::songViewSize() const {
    return m_view->size();
}

void ChartScreen::playButtonPressed(const QVariant& sender) {
    ShellPlayer* shell = ensurePlayer();
    if (!shell) {
        return;
    }
    // A sender that is no map converts to an empty one and goes to playFromBar unchanged. A map
    // with LOOP_START 4 and LOOP_END 8 calls loopFromBar(4, 8); with just one of the keys it is
    // not a loop.
    const QVariantMap loop = sender.toMap();
    if (loop.contains("LOOP_START") && loop.contains("LOOP_END")) {
        shell->player().loopFromBar(loop.value("LOOP_START").toInt(),
                                    loop.value("LOOP_END").toInt());
    } else {
        shell->player().playFromBar(sender);
    }
}

void ChartScreen::setStopped() {
    // Only the "generating" text is removed, so an error message stays readable after the player
    // stops.
    if (m_status->text() == text("app.player.generating")) {
        showStatus(QString());
    }
}

void ChartScreen::showActivityOverlay() {
    showStatus(text("app.player.generating"));
}

void ChartScreen::dismissActivityOverlay() {
    // Taken when the generation ends: a message replaces the "generating" text, and an empty one
    // just clears the line.
    const QString refused = m_player ? m_player->takeGeneratorMessage() : QString();
    showStatus(refused);
}

void ChartScreen::showFailure(const foundation::Error& error) {
    showStatus(foundation::tr(error.key));
    m_menus->showExportFailure(error);
}

}  // namespace app
