// The window's interface over a big library: building the tabs and the split view
// after the load (setupCommonUI), and taking them down again at quit.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "foundation/defaults.h"
#include "foundation/property_list.h"
#include "library/song_book.h"
#include "model/zorvi_coder.h"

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
