// Takes the tutorials' pictures from the program itself: starts the real window
// offscreen on the built-in library in a scratch home, walks to each scene the
// tutorials table names (resources/more/tutorials.json) and writes its screenshot as
// <folder>/<scene>.png. Regenerate with
//   QT_QPA_PLATFORM=offscreen build/default/src/app/zorvi-tutorial-pictures resources/tutorials
// and look at every picture before committing it.

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "app/appearance.h"
#include "app/editor_presenter.h"
#include "app/main_window.h"
#include "app/more_presenter.h"
#include "app/startup_steps.h"
#include "audio/audio_kit.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "library/song_book.h"
#include "ui/editor/song_editor_view_controller.h"
#include "ui/forums/page_graphics.h"
#include "ui/library/song_list_model.h"
#include "ui/library/title_list_view.h"
#include "ui/more/chart_display_screens.h"
#include "ui/more/color_picker_screen.h"
#include "ui/more/more_table.h"
#include "ui/more/settings_routines.h"
#include "ui/more/tutorial_catalog.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/tab_bar_controller.h"
#include "ui/player/player_controls.h"
#include "ui/song/song_view_controller.h"

namespace {

namespace settings = foundation::settings;
using ui::platform::MainTab;

constexpr int kPictureWidthPx = 720;

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    QTest::qWait(50);
}

// The song screen's control bar once the band's settings of the shown song are on its
// buttons (the player sets them when it takes the song); at once when no song shows.
void waitForControlBar(app::MainWindow& window) {
    const ui::song::SongViewController* screen = window.songScreen();
    if (screen == nullptr || screen->song().title.isEmpty()) {
        return;
    }
    const ui::player::PlayerControls* controls = screen->playerControls();
    const auto labelled = [controls] {
        for (const ui::player::TrayPage page :
             {ui::player::TrayPage::Style, ui::player::TrayPage::Tempo,
              ui::player::TrayPage::Repeats, ui::player::TrayPage::Transposition}) {
            const QAbstractButton* button = controls->button(page);
            if (button == nullptr || button->text().isEmpty()) {
                return false;
            }
        }
        return true;
    };
    if (!QTest::qWaitFor(labelled, 10000)) {
        std::fprintf(stderr, "the control bar has no labels\n");
    }
}

QImage shot(QWidget& widget) {
    settle();
    if (auto* window = qobject_cast<app::MainWindow*>(&widget)) {
        waitForControlBar(*window);
    }
    const QImage image = widget.grab().toImage();
    return image.scaledToWidth(kPictureWidthPx, Qt::SmoothTransformation);
}

// The picture once it stops changing (a background pass may still be drawing), taken
// after at least 1.5 s and at most 10 s.
QImage steadyShot(QWidget& widget) {
    QTest::qWait(1500);
    QImage last = shot(widget);
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(400);
        QImage next = shot(widget);
        if (next == last) {
            return next;
        }
        last = std::move(next);
    }
    return last;
}

class Scenes {
public:
    Scenes(app::MainWindow& window, foundation::Defaults& defaults)
        : m_window(window), m_defaults(defaults) {}

    QImage take(const QString& scene) {
        reset();
        if (scene == "songs") {
            m_window.tabBarController()->select(MainTab::Songs);
            return shot(m_window);
        }
        if (scene == "playlists") {
            m_window.tabBarController()->select(MainTab::Playlists);
            return shot(m_window);
        }
        if (scene == "forums") {
            m_window.tabBarController()->select(MainTab::Forums);
            return shot(m_window);
        }
        if (scene == "more" || scene == "backup") {
            m_window.tabBarController()->select(MainTab::More);
            if (scene == "backup") {
                m_window.morePresenter()->openRow(ui::more::MoreRow::Backup);
            }
            QImage picture = shot(m_window);
            m_window.tabBarController()->navigationController(MainTab::More)->popToRoot();
            return picture;
        }
        if (scene == "chart-settings" || scene == "notation" || scene == "colors") {
            return sheetScene(scene);
        }
        if (scene.startsWith(QLatin1String("tray-"))) {
            return trayScene(scene);
        }
        if (scene == "share-menu") {
            return shareMenuScene();
        }
        if (scene == "editor") {
            return editorScene();
        }
        const std::map<QString, std::function<void()>> looks = {
            {"hand-written", [this] { m_defaults.setInteger(settings::kSongViewFont.name(), 6); }},
            {"number-notation",
             [this] { m_defaults.setInteger(settings::kSongViewFont.name(), 4); }},
            {"guitar", [this] { m_defaults.setInteger(settings::kSongViewFont.name(), 2); }},
            {"piano", [this] { m_defaults.setInteger(settings::kSongViewFont.name(), 3); }},
            {"ukulele", [this] { m_defaults.setInteger(settings::kSongViewFont.name(), 7); }},
            {"night-mode", [this] { m_defaults.setBool(settings::kNightMode.name(), true); }},
            {"rehearsal",
             [this] { m_defaults.setBool(settings::kHighlightRehearsalSymbols.name(), true); }},
        };
        const auto look = looks.find(scene);
        if (look == looks.end()) {
            std::fprintf(stderr, "unknown scene %s\n", qPrintable(scene));
            return {};
        }
        look->second();
        m_window.tabBarController()->select(MainTab::Songs);
        showFirstSong();  // shown again, in the new look, with its diagrams' codes asked for
        // The diagrams' codes are worked out in the background; the chart redraws when
        // they come.
        return steadyShot(m_window);
    }

private:
    // As a click on the first row of the title list.
    void showFirstSong() {
        const QAbstractItemModel& rows = *m_window.titleList()->table().model();
        const QModelIndex first = rows.index(0, 0, rows.index(0, 0));
        if (const auto position = ui::library::SongListModel::positionOf(first)) {
            m_window.titleList()->selectRow(*position);
        }
    }

    void reset() {
        m_defaults.setInteger(settings::kSongViewFont.name(), 0);
        m_defaults.setBool(settings::kNightMode.name(), false);
        m_defaults.setBool(settings::kHighlightRehearsalSymbols.name(), false);
    }

    QImage sheetScene(const QString& scene) {
        ui::platform::FormSheet* sheet = m_window.morePresenter()->presentChartSettings();
        if (!sheet) {
            return {};
        }
        ui::platform::NavigationController& stack = sheet->navigationController();
        auto* visual = qobject_cast<ui::more::VisualSettingsScreen*>(stack.topScreen());
        if (scene == "notation" && visual) {
            visual->tap(0, ui::more::VisualSettingsScreen::Font);
        } else if (scene == "colors" && visual) {
            visual->tap(0, ui::more::VisualSettingsScreen::Colors);
            QTest::qWait(200);  // the controls come in
        }
        settle();
        QImage picture = shot(*sheet);
        sheet->finishCancelled();
        settle();
        return picture;
    }

    ui::song::SongViewController& songScreen() {
        m_window.tabBarController()->select(MainTab::Songs);
        showFirstSong();
        settle();
        return *m_window.songScreen();
    }

    // A page of the player's tray, opened as a click on its control-bar button does.
    QImage trayScene(const QString& scene) {
        using ui::player::TrayPage;
        const std::map<QString, TrayPage> pages = {
            {"tray-style", TrayPage::Style},
            {"tray-tempo", TrayPage::Tempo},
            {"tray-repeats", TrayPage::Repeats},
            {"tray-key", TrayPage::Transposition},
            {"tray-mixer", TrayPage::Mixer},
            {"tray-practice", TrayPage::Practice},
            {"tray-diagrams", TrayPage::ChordDiagrams},
        };
        const auto page = pages.find(scene);
        ui::song::SongViewController& screen = songScreen();
        QAbstractButton* button =
            page == pages.end() ? nullptr : screen.playerControls()->button(page->second);
        if (!button) {
            std::fprintf(stderr, "no control-bar button for %s\n", qPrintable(scene));
            return {};
        }
        button->click();
        QTest::qWait(300);
        QImage picture = steadyShot(m_window);  // once the tray has slid in
        screen.closeAllPlayerSettingsControls();
        QTest::qWait(800);
        return picture;
    }

    // The song screen's share menu, drawn over the window where it opens.
    QImage shareMenuScene() {
        ui::song::SongViewController& screen = songScreen();
        screen.shareButtonPressed();
        settle();
        QImage picture = m_window.grab().toImage();
        if (ui::platform::ActionSheet* sheet = screen.actionSheet()) {
            QWidget* popup = sheet->menu() && sheet->menu()->isVisible()
                                 ? static_cast<QWidget*>(sheet->menu())
                                 : static_cast<QWidget*>(sheet->sheet());
            if (popup && popup->isVisible()) {
                QPainter painter(&picture);
                const qreal ratio = picture.devicePixelRatio();
                const QPoint at = popup->mapToGlobal(QPoint()) - m_window.mapToGlobal(QPoint());
                painter.drawImage(QPointF(at) * ratio, popup->grab().toImage());
            }
            sheet->dismissWithIndex(sheet->cancelIndex());
        }
        settle();
        return picture.scaledToWidth(kPictureWidthPx, Qt::SmoothTransformation);
    }

    // The chart editor on the shown song (taken last: the editor stays open).
    QImage editorScene() {
        ui::song::SongViewController& screen = songScreen();
        ui::editor::SongEditorViewController* editor =
            m_window.editorPresenter()->editSong(screen.song(), false, std::nullopt);
        if (!editor) {
            return {};
        }
        // The editor is a window of its own over the main one.
        return steadyShot(*editor->window());
    }

    app::MainWindow& m_window;
    foundation::Defaults& m_defaults;
};

}  // namespace

int main(int argc, char** argv) {
    // The forum browser's engine refuses its sandbox to root (containers build as root).
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // As the program does: the forum pages' graphics are set up when the first is made.
    ui::forums::deferPageGraphics();
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvi-tutorial-pictures FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    app::setupAppearance(application);
    QTemporaryDir home;
    const QString documents = home.filePath("Documents");
    foundation::Defaults defaults(home.filePath("Settings/defaults.plist"));
    std::unique_ptr<library::SongBook> book;
    app::setupEverything(defaults, documents, ui::more::standardSettingsEnvironment(),
                         [&] { book = std::make_unique<library::SongBook>(defaults, documents); });
    defaults.setString(settings::kVersion.name(), app::bundleVersion());  // no welcome sheet

    // The band's layer without a sound device: the player takes each song shown and puts
    // its style, tempo, repeats and key on the control bar, as in the program.
    audio::AudioKitOptions silent;
    silent.useDevice = false;
    audio::AudioKit audioKit(silent);
    app::MainWindow window;
    window.resize(1100, 760);
    window.show();
    window.showLibrary(*book, defaults, [&audioKit] { return &audioKit; });
    settle();

    std::set<QString> sceneSet;
    for (const ui::more::Tutorial& tutorial : ui::more::tutorials()) {
        for (const auto& page : tutorial.pages + tutorial.tabletPages) {
            sceneSet.insert(page.scene);
        }
    }
    // The editor stays open once shown: its scene comes last.
    std::vector<QString> scenes(sceneSet.begin(), sceneSet.end());
    std::stable_partition(scenes.begin(), scenes.end(),
                          [](const QString& scene) { return scene != "editor"; });
    Scenes taker(window, defaults);
    int failed = 0;
    for (const QString& scene : scenes) {
        const QImage picture = taker.take(scene);
        const QString path = out.filePath(scene + ".png");
        if (picture.isNull() || !picture.save(path)) {
            std::fprintf(stderr, "no picture of %s\n", qPrintable(scene));
            ++failed;
            continue;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return failed == 0 ? 0 : 1;
}
