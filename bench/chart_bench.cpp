// One full drawing pass of a 64-bar chart at 1280 px into a QImage (target: 5 ms), and
// of one with a segno, coda or fermata in every bar, most of them crowded.
#include "chart/song_canvas.h"

#include "gfx/painter_canvas.h"
#include "model/song.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Sixteen four-bar rows: rehearsal marks, repeats, endings, a time signature, slash
// chords, alternates, a repeat sign, no-chord and staff text, with a marked bar.
QString chart64() {
    const QString rows[] = {
        QStringLiteral("*A{T44C^7 A-7 |D-7 G7 |E-7 A7 |D-7 G7 }"),
        QStringLiteral("[F^7 |Bb7#11 |E-7b5 A7b9 |D-7 G7sus |"),
        QStringLiteral("|C^7/E Eb-7 |D-7 Db7(G7) |x |C6 <D.C. al Coda>|"),
        QStringLiteral("*B[C-7 F7 |Bb^7 |Bb-7 Eb7 |Ab^7 |"),
        QStringLiteral("|D-7b5 G7b9 |C-^7 C-7 |F9 |n |"),
        QStringLiteral("|N1F-7 Bb7 |Eb^7 C7alt }|N2F-7 Bb7 |Eb6 Z"),
        QStringLiteral("*C[A-7 D7 |G^7 |G-7 C7 |F^7 |"),
        QStringLiteral("|F#-7b5 B7 |E-7 A7 |D-7 G7 |C^7 Z"),
    };
    QString chart;
    for (int i = 0; i < 16; ++i) {
        chart += rows[i % 8];
    }
    chart.insert(chart.indexOf(u'|', 200) + 1, u'M');
    return chart;
}

// Sixteen four-bar rows of four chords a bar with flat roots and slash chords, a sign
// before a chord of every bar, over endings and after rehearsal marks.
QString signs64() {
    const QString rows[] = {
        QStringLiteral("*A{T44fAb7,SDb7,Gb7,B7,|Bb-7/Ab,QC7,F7,Bb7,|C7,F7,fBb7,Eb7,"
                       "|N1QfD-7,G7,C7,A7,}"),
        QStringLiteral("|N2SAb7,Db7,Gb7,B7,|Eb7,fAb7,Db7/F,Gb7,|QC7,F7,Bb7,Eb7,"
                       "|D-7,G7,C7,fA7,]"),
        QStringLiteral("*BQ[C^7,A-7,D-7,G7,|fBb7,Eb7,Ab7,Db7,|SF#h7/C,B7b9/D#,Eb-6/Gb,Bb7,"
                       "|Bb^7/D,Eb7#9/G,QC7,F7,Z"),
    };
    QString chart;
    for (int i = 0; i < 16; ++i) {
        chart += rows[i % 3];
    }
    return chart;
}

void drawPasses(benchmark::State& state, const QString& chart) {
    model::Song song;
    song.title = QStringLiteral("Benchmark Changes");
    song.composer = QStringLiteral("Some Writer");
    song.style = QStringLiteral("Medium Swing");
    song.keySignature = QStringLiteral("C");
    song.chordProgression = chart;
    chart::SongCanvas canvas;
    canvas.setSong(song);
    chart::ChartSettings settings;
    settings.showPlaybackLocation = true;
    settings.songViewFont = static_cast<int>(state.range(0));
    canvas.setSettings(settings);
    canvas.setPositionMarkerColor(gfx::Color::rgba(1, 1, 0, 0.5));
    canvas.setChorusText(QStringLiteral("Chorus 2/3"));
    constexpr double kWidth = 1280;
    const double height = song.visualHeight() * kWidth / 320 + 40;
    canvas.setPrinting(true);  // no squeeze: the whole chart at full size
    QImage image(static_cast<int>(kWidth), static_cast<int>(height),
                 QImage::Format_ARGB32_Premultiplied);
    // Filling a 1280 x 3300 image costs more than the chart: once, outside the pass.
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        {
            gfx::PainterCanvas target(painter);
            canvas.draw(target, {0, 0, kWidth, height});
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
void BM_ChartPass64Bars1280(benchmark::State& state) {
    drawPasses(state, chart64());
}
BENCHMARK(BM_ChartPass64Bars1280)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_ChartPassSigns64Bars1280(benchmark::State& state) {
    drawPasses(state, signs64());
}
BENCHMARK(BM_ChartPassSigns64Bars1280)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // text needs the GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
