#include "audio/audio_kit.h"
#include "audio/audio_notifications.h"
#include "cli/cli.h"
#include "cli/player_session.h"
#include "foundation/defaults.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "model/song.h"
#include "player/player.h"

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

// The one-line progress display: bar, chorus, elapsed/total, redrawn in place.
class ProgressLine {
public:
    explicit ProgressLine(QTextStream& out) : m_out(out) {
        auto& center = foundation::NotificationCenter::defaultCenter();
        m_bar = center.addObserver(
            audio::kNewMeasureForChordNotification, [this](const foundation::Notification& n) {
                if (n.userInfo.contains(audio::kBarNumberKey))
                    m_barIndex = n.userInfo.value(audio::kBarNumberKey).toInt();
            });
        m_chorus = center.addObserver(
            audio::kChorusMarkNotification, [this](const foundation::Notification& n) {
                m_chorusText = n.userInfo.value(audio::kChorusTextKey).toString();
            });
        m_countIn = center.addObserver(
            audio::kCountInMarkNotification, [this](const foundation::Notification& n) {
                m_countInText = n.userInfo.value(audio::kCountInStringKey).toString();
            });
    }

    void draw(player::Player& p) {
        const audio::PositionTimer::Position at = p.midi().sound().position();
        const int total = int(p.midi().sound().lengthMs());
        const QString bar = m_barIndex < 0 ? (m_countInText.isEmpty() ? QStringLiteral("-")
                                                                      : QStringLiteral("count-in"))
                                           : QString::number(m_barIndex + 1);
        const QString chorus = m_chorusText.isEmpty() ? QStringLiteral("-") : m_chorusText;
        const QString line = QStringLiteral("bar %1  chorus %2  %3 / %4")
                                 .arg(bar, chorus, clockText(int(at.ms)), clockText(total));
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

    audio::AudioKitOptions kitOptions;
    kitOptions.setting = [](const QString& key) {
        return foundation::Defaults::standardDefaults().stringForKey(key);
    };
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
    ProgressLine progress(context.out);
    const InterruptGuard interrupts;
    g_interrupted = 0;
    if (options.loopStart)
        p.loopFromBar(*options.loopStart, *options.loopEnd);
    else
        p.playFromBar(options.fromBar ? QVariant(QString::number(*options.fromBar)) : QVariant());

    bool sounded = false, stopping = false;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (g_interrupted && !stopping) {
            stopping = true;
            p.stop();  // during generation it waits for the sound to start
        }
        sounded = sounded || p.midi().isPlaying();
        if (sounded)
            progress.draw(p);
        if (!p.isPlaying())
            loop.quit();
    });
    tick.start(100);
    loop.exec();
    progress.finish();

    if (!sounded && !stopping) {
        if (const auto error = session.generationError())
            return failure(context, error->first, error->second);
        const foundation::Status& sound = p.midi().lastSoundStatus();
        if (!sound.ok())
            return failure(context, sound.error().key, sound.error().detail);
    }
    if (display.failure)
        return failure(context, display.failure->key, display.failure->detail);
    return kExitOk;
}

}  // namespace cli
