/*
 * Draws the player bar and the tray's pages over a backdrop and saves each as a PNG. Nothing
 * compares the pictures: the assertions cover only making the folder and writing the files. The
 * constructor gives the bar, the tray and the host their state and shows the screen. The test then
 * opens page after page on that one screen, moves the fixture's clock on and grabs the result.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "tray_fixture.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"

namespace ui::player {
namespace {

using testing::TrayFixture;

// The bar and every tray page over a chart-like backdrop, saved as PNGs beside the
// build ("@2x" when run at screen scale 2) so the drawing can be looked at.
struct TrayScreenshots : TrayFixture {
    TrayScreenshots() {
        auto* chart = new QLabel(&screen);
        chart->setGeometry(screen.rect());
        chart->setAutoFillBackground(true);
        QPalette palette = chart->palette();
        palette.setColor(QPalette::Window,
                         kit::toQColor(kit::StyleKit::defaultSongBackgroundColor()));
        chart->setPalette(palette);
        QFont font = chart->font();
        font.setPixelSize(34);
        chart->setFont(font);
        chart->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        chart->setText(QStringLiteral(
            "<p style='line-height:160%'>| C-7 &nbsp; | F7 &nbsp; | B\u266DMaj7 | E\u266DMaj7 |<br>"
            "| A-7\u266D5 | D7 &nbsp; | G-6 &nbsp; | G-6 &nbsp; |<br>"
            "| C-7 &nbsp; | F7 &nbsp; | B\u266DMaj7 | E\u266DMaj7 |<br>"
            "| A-7\u266D5 | D7 &nbsp; | G-6 &nbsp; | G-6 &nbsp; |<br>"
            "| A-7\u266D5 | D7 &nbsp; | G-6 &nbsp; | G-6 &nbsp; |</p>"));
        // Later children stack above earlier ones, so without this the label could cover what the
        // fixture already put on the screen.
        chart->lower();
        bar->setStylesButtonLabel(QStringLiteral("Latin - Brazil: Bossa Acoustic"));
        bar->setTempoButtonLabel(QStringLiteral("140"));
        bar->setChorusesButtonLabel(QStringLiteral("3"));
        bar->setTranspositionButtonLabel(QStringLiteral("\u2022Eb"));
        tray->setStyle(QStringLiteral("Latin-Brazil: Bossa Acoustic"));
        tray->setTempo(140);
        tray->setChoruses(3);
        world.host.key = QStringLiteral("C-");
        tray->setDefaultKeySignature(QStringLiteral("C-"));
        tray->setTransposedKeySignatureValue(6);
        world.host.piano = true;
        screen.show();
    }

    void save(QWidget& widget, const QString& name) {
        // Handles pending events first, so that queued layout changes are in the picture.
        QApplication::processEvents();
        const QImage shot = widget.grab().toImage();
        const double scale = shot.devicePixelRatio();
        const QString path =
            QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/player/shots/%1%2.png")
                .arg(name, scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(shot.save(path));
    }
};

TEST_F(TrayScreenshots, TheBarAndEveryPage) {
    bar->setPlaying();
    bar->updatedUI();
    save(*bar, QStringLiteral("bar"));
    const std::pair<TrayPage, const char*> pages[] = {
        {TrayPage::Style, "style"},          {TrayPage::Tempo, "tempo"},
        {TrayPage::Repeats, "repeats"},      {TrayPage::Transposition, "key"},
        {TrayPage::Mixer, "mixer"},          {TrayPage::Practice, "practice"},
        {TrayPage::ChordDiagrams, "chords"}, {TrayPage::CountInAndClick, "countin"},
    };
    for (const auto& [page, name] : pages) {
        SCOPED_TRACE(name);
        open(page);
        // The mixer is saved twice, as tray_mixer_hint before the clock moves and as tray_mixer
        // after it.
        if (page == TrayPage::Mixer) {
            save(screen, QStringLiteral("tray_mixer_hint"));
        }
        world.advance(3500);  // the mixer's hint has faded
        save(screen, QStringLiteral("tray_") + QString::fromLatin1(name));
    }
    // The loop left the tray on its count-in page; this sets the same tray to Tempo directly,
    // without open().
    tray->configureAs(TrayPage::Tempo, true);
    world.advance(400);
    save(screen, QStringLiteral("tray_tempo_fast"));
}

}  // namespace
}  // namespace ui::player
