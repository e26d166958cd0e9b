// `zorvi render`: draws a chart as the song screen would, into PNG, SVG or PDF.
#include "cli/cli.h"
#include "cli/export_formats.h"
#include "cli/library_access.h"
#include "cli/output_file.h"

#include "chart/chart_colors.h"
#include "chart/chord_code_store.h"
#include "chart/song_canvas.h"
#include "chords/stored_diagram_choice.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "gfx/file_export.h"
#include "library/song_book.h"
#include "model/chart_parser.h"
#include "model/song.h"
#include "styles/code_pass.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <optional>

namespace cli {
namespace {

// The fallback to the first entry means the command table must not be empty.
const Command& renderCommand() {
    for (const Command& command : commands()) {
        if (qstrcmp(command.name, "render") == 0) {
            return command;
        }
    }
    return commands().front();
}

// Filled by both runRender and exportPdf. The export sets only the title, key difference and
// output, so the defaults here decide how the rest of its page looks.
struct RenderOptions {
    QString title;
    QString chart;
    // Kept apart from the text so that `--chart ""` still counts as a chart given on the line.
    bool hasChart = false;
    double widthPx = 640;
    int mode = 0;
    bool night = false;
    // Left unset, the transposition stored for a library song stays in force; a value of 0
    // replaces it with the song's own key.
    std::optional<int> keyDiff;
    std::optional<QString> instrument;
    // Bars count from 1, so 0 stands for no marker.
    int markBar = 0;
    QString output;
};

// Reads the words of the call; false when they are off.
bool parseOptions(const QStringList& args, RenderOptions& options) {
    // Each option with a value steps over it with ++i, so the value may itself start with a dash,
    // as in `--key-diff -2`. An option left without its value matches no branch and makes the call
    // invalid.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args.at(i);
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (word == QLatin1String("--chart") && hasValue) {
            options.chart = args.at(++i);
            options.hasChart = true;
        } else if (word == QLatin1String("--width") && hasValue) {
            options.widthPx = args.at(++i).toDouble(&ok);
            // Both limits are allowed. A width of "nan" converts but fails these comparisons, so
            // it is refused as well.
            ok = ok && options.widthPx >= 32 && options.widthPx <= 10000;
        } else if (word == QLatin1String("--mode") && hasValue) {
            options.mode = args.at(++i).toInt(&ok);
        } else if (word == QLatin1String("--key-diff") && hasValue) {
            options.keyDiff = args.at(++i).toInt(&ok);
        } else if (word == QLatin1String("--instrument") && hasValue) {
            options.instrument = args.at(++i);
            static const QStringList kInstruments = {"C", "Bb", "Eb", "F", "G"};
            ok = kInstruments.contains(*options.instrument);
        } else if (word == QLatin1String("--mark-bar") && hasValue) {
            options.markBar = args.at(++i).toInt(&ok);
            ok = ok && options.markBar >= 1;
        } else if (word == QLatin1String("--night")) {
            options.night = true;
        } else if (word == QLatin1String("-o") && hasValue) {
            options.output = args.at(++i);
        } else if (!word.startsWith(u'-') && options.title.isEmpty()) {
            options.title = word;
        } else {
            return false;
        }
        if (!ok) {
            return false;
        }
    }
    // Exactly one source is required. A chart alone compares true with false and passes; a chart
    // with a title compares true with true, and neither compares false with false, so both of
    // those fail.
    return !options.output.isEmpty() && (options.hasChart != !options.title.isEmpty());
}

// The chart with the playing-bar marker in bar `bar` (from 1, repeats unfolded).
std::optional<QString> markedChart(const model::Song& song, int bar) {
    // The key is changed on a copy, so the caller's song keeps its own key for the drawing.
    model::Song copy = song;
    copy.keySignature = QStringLiteral("C");
    model::ParseOptions options;
    options.unfoldingRepeats = true;
    options.forChordDiagrams = true;
    const auto parse = model::createChorusArray(copy, options);
    // The caller must pass a bar of at least 1, because bar - 1 is used as the index. In a chart
    // of 8 unfolded bars, 8 is the last that works and 9 gives no result.
    if (!parse.ok() || bar > parse->bars.size()) {
        return std::nullopt;
    }
    return parse->bars.at(bar - 1).markedChordProgression.text();
}

// The page a chart is drawn on.
enum class PageRule {
    View,     // the requested width, as tall as the chart with a small margin
    SongPdf,  // the song screen's PDF: 1280 points (4 a design unit), as tall as the chart
};

// Declared ahead because both commands below call it, while its body comes later in the reopened
// unnamed namespace.
int drawChart(Context& context, const RenderOptions& options, const QString& suffix, PageRule rule);

}  // namespace

int runRender(Context& context) {
    const Command& self = renderCommand();
    RenderOptions options;
    if (!parseOptions(context.args, options)) {
        return usageError(self, context);
    }
    // Takes what follows the last dot, in lower case: "tune.v2.PDF" gives "pdf". A name with no
    // dot is its own suffix, so a file called just "png" is accepted.
    const QString suffix = options.output.section(u'.', -1).toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
        suffix != QLatin1String("pdf")) {
        return usageError(self, context);
    }
    return drawChart(context, options, suffix, PageRule::View);
}

// `zorvi export --format pdf TITLE [--key-diff N] -o FILE`: the chart as the song
// screen shares it, one page as tall as the chart.
int exportPdf(Context& context) {
    RenderOptions options;
    for (qsizetype i = 0; i < context.args.size(); ++i) {
        const QString& word = context.args.at(i);
        const bool hasValue = i + 1 < context.args.size();
        bool ok = true;
        if (word == QLatin1String("--key-diff") && hasValue) {
            options.keyDiff = context.args.at(++i).toInt(&ok);
            // The export takes 0 to 11 only, whereas render accepts any integer and leaves it to
            // the normalization in drawChart.
            ok = ok && *options.keyDiff >= 0 && *options.keyDiff <= 11;
        } else if (word == QLatin1String("-o") && hasValue) {
            options.output = context.args.at(++i);
        } else if (!word.startsWith(u'-') && options.title.isEmpty()) {
            options.title = word;
        } else {
            ok = false;
        }
        if (!ok)
            return exportUsageError(context);
    }
    if (options.title.isEmpty() || options.output.isEmpty())
        return exportUsageError(context);
    return drawChart(context, options, QStringLiteral("pdf"), PageRule::SongPdf);
}

namespace {

// The message of a drawing that could not be written, as every export's.
const QString kDrawingNotWritten = QStringLiteral("EXPORT_WRITE_FAILED");

// Shared end of both commands. It settles the song and its key, sets up the canvas, works out the
// page size and then hands the drawing to the writer for the suffix. The suffix must already be
// png, svg or pdf in lower case, since anything else would be written as PDF.
int drawChart(Context& context, const RenderOptions& options, const QString& suffix,
              PageRule rule) {
    // Raster and PDF text needs the GUI application; main() makes one for this command.
    if (suffix != QLatin1String("svg") &&
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return outputFailure(
            context, kDrawingNotWritten, options.output,
            foundation::makeError(
                {}, QStringLiteral("drawing to %1 needs the GUI application").arg(suffix)));
    }
    chart::ChartSettings settings =
        chart::ChartSettings::fromDefaults(foundation::Defaults::standardDefaults());
    settings.songViewFont = options.mode;
    // Overrides the stored preference in this local copy of the settings, so the user's defaults
    // are not changed.
    if (options.instrument) {
        settings.transpositionPreference = *options.instrument;
    }
    chart::SongCanvas canvas;
    model::Song song;
    std::optional<int> chosenKey;
    chords::StoredDiagramChoice storedChoice;  // a chart given on the line has none
    if (options.hasChart) {
        song.keySignature = QStringLiteral("C");
        song.chordProgression = options.chart;
    } else {
        // The library is opened only for a title, so a chart given on the line can be drawn
        // without one.
        library::SongBook* const opened = usableLibrary(context);
        if (!opened) {
            return kExitFailed;
        }
        library::SongBook& book = *opened;
        const std::optional<model::Song> found = book.song(options.title);
        if (!found) {
            return failure(context, QStringLiteral("error.song.missing"),
                           QStringLiteral("no song titled \"%1\"").arg(options.title));
        }
        song = *found;
        chosenKey = book.transposition(options.title, QString());
        // The book is the process's own and locks its reads, so the code pass may ask it.
        storedChoice = chords::storedDiagramChoice(book);
    }
    // Comes after the stored transposition is read, so that --key-diff wins over it. The
    // difference counts from the song's own key, not from the stored one.
    if (options.keyDiff) {
        chosenKey = chart::SongCanvas::normalizedTranspositionOf(song.integerValueOfKeySignature() +
                                                                 *options.keyDiff);
    }
    // Has to run before setSong and setSettings below, because it replaces the chart text and
    // switches the playback marker on. The marker takes the setting's default color, not the one
    // the user has chosen.
    if (options.markBar > 0) {
        const std::optional<QString> marked = markedChart(song, options.markBar);
        if (!marked) {
            return failure(context, QStringLiteral("error.render.bar"),
                           QStringLiteral("the chart has no bar %1").arg(options.markBar));
        }
        song.chordProgression = *marked;
        settings.showPlaybackLocation = true;
        canvas.setPositionMarkerColor(chart::positionMarkerColorForName(
            QLatin1String(foundation::settings::kHighlightingColor.defaultValue)));
    }
    canvas.setSong(song);
    canvas.setSettings(settings);
    canvas.setChordCodeStore(
        std::make_shared<chart::ChordCodeStore>(styles::chartCodeGenerator(storedChoice)));
    canvas.setChosenKey(chosenKey);
    // A printed page is black on white, night or not.
    canvas.setWhiteFont(options.night && suffix != QLatin1String("pdf"));
    canvas.setPrinting(suffix == QLatin1String("pdf"));
    canvas.setSizeY(static_cast<float>(song.visualHeight()));
    // The song, settings, code store and chosen key are all set before the chord codes are
    // prepared from them.
    canvas.prepareChordCodes();

    const double width =
        rule == PageRule::SongPdf ? 4 * model::ChartLayoutGrid::kDesignWidth : options.widthPx;
    // Pixels per design unit. The design width is 320 units (1280 points at 4 a unit), so the
    // default width of 640 gives 2.
    const double u = width / model::ChartLayoutGrid::kDesignWidth;
    // At a width of 640 the view adds a margin of 20 and is never lower than 120. The PDF page
    // uses 4 points a unit with no margin, and its floor of 1 keeps a chart without height from
    // giving an empty page.
    const double height =
        rule == PageRule::SongPdf
            ? std::max(4.0 * canvas.sizeY(), 1.0)
            : std::max(canvas.sizeY() * canvas.unitYForWidth(width) + 10 * u, 60 * u);
    const gfx::Size size{width, height};
    const auto draw = [&](gfx::Canvas& target) { canvas.draw(target, {0, 0, width, height}); };
    const gfx::Color background =
        options.night ? gfx::Color::rgba(0, 0, 0, 1) : gfx::Color::rgba(1, 1, 1, 1);
    foundation::Status status;
    if (suffix == QLatin1String("png")) {
        status = gfx::writePng(options.output, size, 1, draw, background);
    } else if (suffix == QLatin1String("svg")) {
        status = gfx::writeSvg(options.output, size, draw);
    } else {
        status = gfx::writePdf(options.output, size, draw);
    }
    // Said in words, as every export's failure is, never as the drawing's raw key.
    return reportOutput(context, kDrawingNotWritten, options.output, status);
}

}  // namespace

}  // namespace cli
