// The window's interface over a big library: building the tabs and the split view
// after the load (setupCommonUI), and taking them down again at quit; and a chart opened
// from the title list, up to the frame that shows it (the same time at any library size).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "foundation/defaults.h"
#include "foundation/property_list.h"
#include "library/song_book.h"
#include "model/zorvi_coder.h"
#include "ui/library/song_list_model.h"
#include "ui/library/title_list_view.h"

namespace {

// A library file of `count` songs whose titles spread over the alphabet.
void writeLibrary(const QString& documents, int count) {
    QVariantList records;
    const QString chart = model::ZorviCoder::nascondi("[T44C^7 |A-7 |D-7 |G7 Z");
    for (int i = 0; i < count; ++i) {
        records.append(
            QVariantMap{{"title", QStringLiteral("%1 Song %2").arg(QChar(u'A' + i % 26)).arg(i)},
                        {"composer", "Someone"},
                        {"style", "Medium Swing"},
                        {"keySignature", "C"},
                        {"chordProgression", chart}});
    }
    QDir().mkpath(documents);
    QFile file(QDir(documents).filePath("UserSongs.plist"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(*foundation::PropertyList::write(records, foundation::PropertyListFormat::Xml));
    }
}

void BM_WindowOverLibrary(benchmark::State& state) {
    QTemporaryDir home;
    const QString documents = home.filePath("Documents");
    writeLibrary(documents, static_cast<int>(state.range(0)));
    foundation::Defaults defaults(home.filePath("defaults.plist"));
    library::SongBook book(defaults, documents);
    for (auto _ : state) {
        auto window = std::make_unique<app::MainWindow>();
        window->show();
        window->showLibrary(book, defaults, {});
        QCoreApplication::processEvents();  // laid out and drawn once
        window.reset();                     // what quitting takes down
    }
    state.SetLabel(QStringLiteral("%1 songs").arg(book.mainLibrary().size()).toStdString());
}
BENCHMARK(BM_WindowOverLibrary)->Arg(40)->Arg(10000)->Unit(benchmark::kMillisecond);

// A click on a row of the title list: the song screen shows its chart, the lists mark the
// row, and the window draws the next frame. The rows opened spread over the sections.
void BM_OpenChartFromTitleList(benchmark::State& state) {
    QTemporaryDir home;
    const QString documents = home.filePath("Documents");
    writeLibrary(documents, static_cast<int>(state.range(0)));
    foundation::Defaults defaults(home.filePath("defaults.plist"));
    library::SongBook book(defaults, documents);
    app::MainWindow window;
    window.resize(1280, 800);
    window.show();
    window.showLibrary(book, defaults, {});
    QCoreApplication::processEvents();
    ui::library::TitleListView& list = *window.titleList();
    const QAbstractItemModel& model = *list.table().model();
    QList<ui::library::TablePosition> rows;
    for (int section = 1; section < model.rowCount(); ++section) {
        const int count = model.rowCount(model.index(section, 0));
        for (const int row : {0, count / 2, count - 1}) {
            if (row >= 0 && row < count) {
                rows.append({section, row});
            }
        }
    }
    qsizetype next = 0;
    for (auto _ : state) {
        list.selectRow(rows.at(next));
        next = (next + 7) % rows.size();
        QCoreApplication::processEvents();
    }
    state.SetLabel(QStringLiteral("%1 songs").arg(book.mainLibrary().size()).toStdString());
}
BENCHMARK(BM_OpenChartFromTitleList)->Arg(38)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
