#include "audio/audio_kit.h"
#include "audio/device_calls.h"
#include "cli/cli.h"
#include "cli/player_session.h"
#include "engine/midi_generator.h"
#include "foundation/defaults.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "model/song.h"
#include "player/player.h"
#include "player/player_notifications.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <optional>

namespace cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) {
    g_interrupted = 1;
}

// Restores the previous Ctrl-C handler when the command ends.
struct InterruptGuard {
    using Handler = void (*)(int);
    Handler previous = std::signal(SIGINT, onInterrupt);
    ~InterruptGuard() { std::signal(SIGINT, previous); }
};

QString clockText(int ms) {
    const int seconds = std::max(0, ms) / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Where a loop is in its passes, for the progress line.
struct LoopPlace {
    int pass = 1;
    int passMs = 0;  // one pass through the loop's bars
};

// The song's number of bar `index` (from 0) of the performance: bars count in the
// unfolded chart, and a loop's performance holds only the loop's bars, from its first.
QString songBarNumber(const engine::MidiGenerator& generator, int index,
                      const std::optional<int>& loopStart) {
    const auto& bars = generator.wholeSongBarsArray();
    if (index < 0 || index >= bars.size() || bars[index].source < 0)
        return QString::number(index + 1);
    return QString::number(loopStart.value_or(1) + bars[index].source);
}

std::optional<LoopPlace> loopPlace(const engine::MidiGenerator& generator, int index,
                                   const PlayerOptions& options) {
    if (!options.loopStart || !options.loopEnd)
        return std::nullopt;
    const int length = *options.loopEnd - *options.loopStart + 1;
    const auto& marks = generator.measureMarksArray();
    LoopPlace place;
    place.pass = std::max(0, index) / length + 1;
    if (length < marks.size() && generator.tempo() > 0)
        place.passMs =
            int((marks[length].beat - marks[0].beat) * 60000.0 / double(generator.tempo()));
    return place;
}

// The one-line progress display: bar, chorus (or the loop's pass), elapsed/total,
// redrawn in place. Bars are the song's numbers; a loop shows the length of a pass,
// not of the file, which repeats the loop for as long as a practice session lasts.
class ProgressLine {
public:
    ProgressLine(QTextStream& out, const PlayerOptions& options) : m_out(out), m_options(options) {
        auto& center = foundation::NotificationCenter::defaultCenter();
        m_bar = center.addObserver(
            player::kNewMeasureForChordNotification, [this](const foundation::Notification& n) {
                if (n.userInfo.contains(player::kBarNumberKey))
                    m_barIndex = n.userInfo.value(player::kBarNumberKey).toInt();
            });
        m_chorus = center.addObserver(
            player::kChorusMarkNotification, [this](const foundation::Notification& n) {
                m_chorusText = n.userInfo.value(player::kChorusTextKey).toString();
            });
        m_countIn = center.addObserver(
            player::kCountInMarkNotification, [this](const foundation::Notification& n) {
                m_countInText = n.userInfo.value(player::kCountInStringKey).toString();
            });
    }

    void draw(player::Player& p, const engine::MidiGenerator& generator) {
        const audio::SoundPosition at = p.playback().sound().position();
        const QString bar =
            m_barIndex < 0
                ? (m_countInText.isEmpty() ? QStringLiteral("-") : QStringLiteral("count-in"))
                : songBarNumber(generator, m_barIndex, m_options.loopStart);
        QString line;
        if (const auto loop = loopPlace(generator, m_barIndex, m_options)) {
            line = QStringLiteral("bar %1  loop %2-%3  pass %4  %5 (%6 a pass)")
                       .arg(bar)
                       .arg(*m_options.loopStart)
                       .arg(*m_options.loopEnd)
                       .arg(loop->pass)
                       .arg(clockText(int(at.ms)), clockText(loop->passMs));
        } else {
            const QString chorus = m_chorusText.isEmpty() ? QStringLiteral("-") : m_chorusText;
            line = QStringLiteral("bar %1  chorus %2  %3 / %4")
                       .arg(bar, chorus, clockText(int(at.ms)),
                            clockText(int(p.playback().sound().lengthMs())));
        }
        m_out << '\r' << line.leftJustified(m_width) << Qt::flush;
        m_width = std::max(m_width, int(line.size()));
        m_drawn = true;
    }
    void finish() {
        if (m_drawn)
            m_out << '\n' << Qt::flush;
    }

private:
    QTextStream& m_out;
    const PlayerOptions& m_options;
    foundation::ObserverToken m_bar, m_chorus, m_countIn;
    int m_barIndex = -1;
    QString m_chorusText, m_countInText;
    int m_width = 0;
    bool m_drawn = false;
};

// The song screen of a terminal: it only needs to know of failures.
struct PlayDisplay final : player::PlayerDisplay {
    std::optional<foundation::Error> failure;
    void showFailure(const foundation::Error& error) override { failure = error; }
};

}  // namespace

int runPlay(Context& context) {
    const Command& self = commandNamed("play");
    PlayerOptions options;
    if (QString error; !parsePlayerOptions(context.args, true, false, options, error))
        return usageError(self, context, error);
    const auto app = ensureApplication();
    const auto song = librarySong(context, options.title);
    if (!song)
        return kExitFailed;

    // Declared before the kit, so it goes after it: the kit's stream closes on the
    // device thread, and the process does not end under that call (within a bound).
    struct DevicesClosed {
        ~DevicesClosed() { (void)audio::DeviceCalls::shared().drain(std::chrono::seconds(2)); }
    } const devicesClosed{};
    audio::AudioKitOptions kitOptions;
    kitOptions.setting = [](const QString& key) {
        return foundation::Defaults::standardDefaults().stringForKey(key);
    };
    // An output that does not start stops the player (the session's center).
    kitOptions.center = &foundation::NotificationCenter::defaultCenter();
    // The kit logs a missing device; here that is the command's own error, said once.
    auto quietStart = std::make_optional<foundation::LogCapture>();
    audio::AudioKit kit(kitOptions);
    quietStart.reset();
    if (!kit.outputStatus().ok())
        return failure(
            context, kit.outputStatus().error().key,
            QStringLiteral("no audio output device (%1)").arg(kit.outputStatus().error().detail));

    PlayDisplay display;
    PlayerSession session(*song, options, kit, display);
    player::Player& p = session.player();
    ProgressLine progress(context.out, options);
    const InterruptGuard interrupts;
    g_interrupted = 0;
    if (options.loopStart)
        p.start(player::PlayRequest::loop(*options.loopStart, *options.loopEnd));
    else if (options.fromBar)
        p.start(player::PlayRequest::fromBar(*options.fromBar));
    else
        p.start(player::PlayRequest::transport());

    bool sounded = false, stopping = false;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (g_interrupted && !stopping) {
            stopping = true;
            p.stop();  // during generation it waits for the sound to start
        }
        sounded = sounded || p.playback().isPlaying();
        if (sounded)
            progress.draw(p, session.generator());
        if (!p.isPlaying())
            loop.quit();
    });
    tick.start(100);
    loop.exec();
    progress.finish();

    if (!sounded && !stopping) {
        if (const auto error = session.generationError())
            return failure(context, error->first, error->second);
        const foundation::Status& sound = p.playback().lastSoundStatus();
        if (!sound.ok())
            return failure(context, sound.error().key, sound.error().detail);
    }
    if (display.failure)
        return failure(context, display.failure->key, display.failure->detail);
    return kExitOk;
}

}  // namespace cli
