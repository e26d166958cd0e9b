// Every catalogue style rendered through the audio layer: two charts generated,
// their drums put on the style's kit, played into a manual mixing system with the
// default GM bank, and measured: the mix (dry: a new system has no room reverb; the
// style's mixing trims on) is not silent, nothing sounds once the last event and the
// release have passed, every part sounds, the mix sits at the style's loudness
// (EBU R128's K-weighting, ungated) and never clips, and each part played alone (the
// other music channels at volume 0), with its trim, is where the bank's table puts
// it: on the charts' mean comping and bass level, the drums the style's distance
// under them; on each chart within 3 LU of that. And every style played as a song
// is exported (44100 Hz, the room on): a form of an intro and an A and a B section
// played three times, so that the first and last chorus's pre set, the middle
// chorus, the B section's grooves and the ending all sound; its true peak stays at
// -1 dBTP or below and its loudness within 2 LU of the one every style shares. The
// "levels" and "form" lines printed per style are what tools/audio/style_mix.py
// writes the table from.
#include "audio/audio_system.h"
#include "audio/drum_kits.h"
#include "audio/gm_map.h"
#include "audio/midi_sound.h"
#include "audio/style_mix.h"
#include "engine/midi_event_reader.h"
#include "engine/midi_generator.h"
#include "engine/settings_store.h"
#include "styles/style_catalog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

namespace styles {

// Failure messages name the style instead of dumping the record's bytes.
void PrintTo(const StyleRecord& record, std::ostream* out) {
    *out << record.className.toStdString();
}

}  // namespace styles

namespace {

constexpr double kRate = 22050;
constexpr double kExportRate = 44100;    // the WAV export's rate
constexpr double kTailSeconds = 3.0;     // release and decay after the last event
constexpr double kSilentDb = -70.0;      // the last second of the tail
constexpr double kSilentPartDb = -60.0;  // a part alone, K-weighted
constexpr const char* kBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
// The charts every style is balanced on. A short one strikes the two-beat figures of
// turnarounds and weighs its closing bar (the drummer's fill and crash) as a fifth
// of the whole; a song's middle bars, long chords and other meters strike other
// figures (a 12/8 bar is two three-beat chords, or four swung beats). So the
// balance is the mean of a turnaround chart and a vamp of one chord a bar in
// 12/8 played twice, the form of the library's first song.
struct SoundChart {
    const char* name;
    const char* chart;
    const char* key;
    int choruses;
};
constexpr SoundChart kCharts[] = {
    {"turnarounds", "[T44C^7 A-7 |D-7 G7 |E-7 A7 |D-7 G7 |C6 Z", "C", 1},
    {"vamp in 12/8", "*A{T12F-7   |F-7   |Gh7   |C7b9   |F-7   |Db^7   |Gh7   |C7b9   }[F-7   Z",
     "F-", 2},
};
// A song as a style plays it whole: the intro once, then an A and a B section three
// times (the pre set in the first and last chorus, the plain set between), and the
// ending. The B section's bars play the style's B-section grooves.
constexpr SoundChart kForm = {"form",
                              "*i[T44C^7 |A-7 |D-7 |G7 ]*A[C^7 A-7 |D-7 G7 |E-7 A7 |D-7 G7 ]*B[F^7 "
                              "|F-7 Bb7 |E-7 A7 |D-7 G7 Z",
                              "C", 3};

std::optional<QByteArray> generate(const styles::StyleRecord& record, const SoundChart& chart) {
    engine::MemorySettingsStore settings;
    settings.setValue("COUNT_IN_BARS", 3);  // the pickup alone: the test is about the band
    engine::MidiGenerator generator(styles::builtinStyles(), settings);
    model::Song song;
    song.title = QStringLiteral("Sound");
    song.keySignature = QString::fromLatin1(chart.key);
    song.chordProgression = QString::fromLatin1(chart.chart);
    generator.setSong(song);
    generator.setStyle(record.displayName());
    generator.setTempo(record.defaultTempo);
    generator.setChoruses(chart.choruses);
    generator.setRandomSeed(7);
    return generator.generateMidiData();
}

// MIDI channels (1-16) the file's tracks use, ascending: the mixer's music channels.
std::vector<int> usedChannels(const QByteArray& file) {
    std::set<int> channels;
    qsizetype at = 14;
    while (at + 8 <= file.size()) {
        const auto length = qFromBigEndian<quint32>(file.constData() + at + 4);
        const auto events = engine::readMidiEvents(file.mid(at + 8, length));
        if (events.ok()) {
            for (const auto& e : events.value().events)
                if (e.status < 0xF0)
                    channels.insert(e.channel());
        }
        at += 8 + qsizetype(length);
    }
    return {channels.begin(), channels.end()};
}

double db(double rms) {
    return rms > 0 ? 20.0 * std::log10(rms) : -200.0;
}

double rmsOf(const std::vector<float>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// One biquad section, direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Loudness as the ear weighs it: the K-weighting of loudness metering (a +4 dB
// shelf above about 1.7 kHz, a high-pass at 38 Hz) before the mean square, so a
// bass line does not count louder than it sounds. Channels summed, ungated.
double loudnessDb(const std::vector<float>& samples, size_t frames, double rate = kRate) {
    const double pi = 3.14159265358979323846;
    double k = std::tan(pi * 1681.974450955533 / rate);
    const double q1 = 0.7071752369554196, vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q1 + k * k;
    const Biquad shelf{(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0,
                       (vh - vb * k / q1 + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                       (1.0 - k / q1 + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    const Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
    double sum = 0;
    for (int channel = 0; channel < 2; ++channel) {
        Biquad s = shelf, h = highPass;
        for (size_t i = 0; i < frames; ++i) {
            const double y = h(s(samples[2 * i + size_t(channel)]));
            sum += y * y;
        }
    }
    return frames > 0 && sum > 0 ? 10.0 * std::log10(sum / double(frames)) : -200.0;
}

bool playsStandIns(const styles::StyleRecord& record) {
    for (const auto& row : styles::patternRows(record.className))
        if (row.provenance == u"fixture")
            return true;
    return false;
}

// The part-loudness spread the style's acceptance rules allow ("partLoudnessSpreadDb"
// of acceptance/rules/*.json: the style's own entry over its file's defaults, or the
// defaults of the stand-ins' file); nothing when its rules set none.
std::optional<double> allowedSpreadDb(const styles::StyleRecord& record) {
    const QDir dir(QStringLiteral(ZORVI_SOURCE_DIR "/tests/styles/acceptance/rules"));
    std::optional<double> fallback;
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject rules = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject defaults = rules.value(u"defaults").toObject();
        const QJsonValue base =
            defaults.value(u"thresholds").toObject().value(u"partLoudnessSpreadDb");
        const QJsonObject styles = rules.value(u"styles").toObject();
        if (styles.contains(record.className)) {
            const QJsonValue own = styles.value(record.className)
                                       .toObject()
                                       .value(u"thresholds")
                                       .toObject()
                                       .value(u"partLoudnessSpreadDb");
            const QJsonValue value = own.isUndefined() ? base : own;
            return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
        }
        if (rules.value(u"fixtureStyles").toBool() && base.isDouble() && playsStandIns(record))
            fallback = base.toDouble();
    }
    return fallback;
}

struct Render {
    std::vector<float> samples;  // interleaved stereo
    int64_t lengthFrames = 0;
};

// The bank's mixing table: the full mix's target loudness and, per style, how far
// the drums sit under the comping and the bass.
struct MixRule {
    double targetLufs = 0;  // the style's own: lowered where a peaky style would clip
    double drumsUnderDb = 0;
    double formDrumsLowerDb = 0;  // the drums held under that for a song's true peak
};

MixRule mixRule(const QString& className) {
    QFile file(QStringLiteral(ZORVI_SOURCE_DIR "/resources/audio/style_mix/FluidR3_GM.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject style = table.value(u"styles").toObject().value(className).toObject();
    return {style.value(u"targetLufs").toDouble(table.value(u"targetLufs").toDouble()),
            style.value(u"drumsUnderDb").toDouble(), style.value(u"formDrumsLowerDb").toDouble()};
}

// Styles whose drums a song's true peak holds down (formDrumsLowerDb) and whose
// pre set, played in the first and the last chorus, is much softer than the plain
// set of the choruses between: the plain set's peaks set the drums' trim, and the
// pre set sits under the style's distance by its softness (the drums alone, the
// pre set's A section against the middle chorus's, on the exported form). The
// balance charts (one or two choruses, no B section) play only the pre set.
struct PreSetDrums {
    const char* className;
    double softerDb;
};
constexpr PreSetDrums kSofterPreSetDrums[] = {
    // Hi-hat time over a bass drum at 27; the plain set rides at 78-87.
    {"JazzSwingTwoFour", 8.5},
    // A hi-hat; the plain set rides on a bongo over kick, hi-hat, tom and side stick.
    {"JazzDooDooCats", 6.5},
    // A lighter sixteenth groove than the plain set's accented one.
    {"JazzEven16ths", 7.0},
};

bool hasPreSetDrums(const QString& className) {
    for (const auto& row : styles::patternRows(className))
        if (row.table == u"grooves" && row.key.startsWith(u'p'))
            return true;
    return false;
}

// How much further under their distance the drums belong on a chart: the softness
// of a listed style's pre set on a chart that plays only that.
double preSetSofterDb(const styles::StyleRecord& record, const MixRule& rule, int choruses) {
    if (rule.formDrumsLowerDb <= 0 || choruses > 2 || !hasPreSetDrums(record.className))
        return 0;
    for (const auto& style : kSofterPreSetDrums)
        if (record.className == QLatin1String(style.className))
            return style.softerDb;
    return 0;
}

// The loudness meters' offset between the K-weighted mean square and LUFS.
constexpr double kLufsOffsetDb = -0.691;
constexpr double kClipping = 1.0;
// What a user hears and exports: the room reverb the program plays with adds
// nothing the integrated loudness shows, so the dry render aims there too.
constexpr double kTargetLufs = -20.0;
constexpr double kMaxTrimDb = 18.0;        // the mixer raises a part by at most this
constexpr double kPartPeakLimit = 0.7;     // and never past this peak, the part alone
constexpr double kTruePeakLimitDb = -1.0;  // an exported song's highest true peak, dBTP

float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (const float v : samples)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// The true peak of interleaved stereo, as loudness meters measure it: each channel
// four times oversampled (a Hann-windowed sinc of 12 taps each side per phase), so
// a peak between two samples, which a converter reconstructs, counts. Linear.
double truePeakOf(const std::vector<float>& samples) {
    constexpr int kTaps = 12;
    constexpr int kPhases = 4;
    const double pi = 3.14159265358979323846;
    double filter[kPhases][2 * kTaps];
    for (int p = 0; p < kPhases; ++p) {
        for (int k = 0; k < 2 * kTaps; ++k) {
            const double x = double(k - kTaps + 1) - double(p) / kPhases;  // sample - point
            const double sinc = x == 0 ? 1.0 : std::sin(pi * x) / (pi * x);
            const double window = 0.5 + 0.5 * std::cos(pi * x / kTaps);
            filter[p][k] = sinc * window;
        }
    }
    const size_t frames = samples.size() / 2;
    double peak = 0;
    for (size_t channel = 0; channel < 2; ++channel) {
        for (size_t i = 0; i + 1 < frames; ++i) {
            peak = std::max(peak, std::abs(double(samples[2 * i + channel])));
            // The points between sample i and i + 1.
            for (int p = 1; p < kPhases; ++p) {
                double y = 0;
                for (int k = 0; k < 2 * kTaps; ++k) {
                    const int64_t at = int64_t(i) + k - kTaps + 1;
                    if (at >= 0 && at < int64_t(frames))
                        y += filter[p][k] * samples[2 * size_t(at) + channel];
                }
                peak = std::max(peak, std::abs(y));
            }
        }
    }
    return peak;
}

// Plays the file with only the music channels of `solo` sounding (all when empty),
// with the style's trims when given.
Render render(const QByteArray& file, const std::vector<int>& channels, const std::set<int>& solo,
              const std::optional<audio::PartTrims>& trims = std::nullopt, double rate = kRate,
              bool room = false) {
    auto created = audio::AudioSystem::create({audio::OutputKind::Manual, rate, {}});
    EXPECT_TRUE(created.ok());
    if (!created.ok())
        return {};
    auto system = std::move(created).value();
    EXPECT_TRUE(system->loadSound(file, QString::fromLatin1(kBank)).ok());
    for (size_t i = 0; i < channels.size(); ++i) {
        const bool on = solo.empty() || solo.count(channels[i]) > 0;
        EXPECT_TRUE(system->setMusicChannelVolume(int(i), on ? 1.0f : 0.0f).ok());
    }
    if (trims)
        audio::applyStyleMix(*system, *trims);
    if (room) {
        system->addReverb(audio::roomForFx(audio::MixerSettings::kDefaultFxMb),
                          audio::MidiSound::kRoomLfMb, audio::MidiSound::kDecaySeconds);
    }
    system->setPaused(false);
    Render out;
    out.lengthFrames = system->lengthFrames();
    const int64_t frames = out.lengthFrames + int64_t(kTailSeconds * rate);
    out.samples.resize(size_t(frames) * 2);
    for (int64_t done = 0; done < frames;) {
        const int n = int(std::min<int64_t>(512, frames - done));
        system->render(out.samples.data() + 2 * done, n);
        done += n;
    }
    return out;
}

// One chart played under the style's trims: the mix, and each part alone untrimmed.
struct Heard {
    double mixLufs = 0;
    float mixPeak = 0;
    std::vector<double> partDb;  // piano, bass, drums
    std::vector<float> partPeak;
};

// Harmony (ch 1), bass (ch 2), drums (ch 10, with the Bluegrass layer on ch 8).
const std::vector<std::pair<const char*, std::set<int>>> kParts = {
    {"piano", {1}}, {"bass", {2}}, {"drums", {8, 10}}};

Heard listen(const styles::StyleRecord& record, const SoundChart& chart,
             const audio::PartTrims& trims) {
    SCOPED_TRACE(chart.name);
    Heard out;
    const auto generated = generate(record, chart);
    EXPECT_TRUE(generated.has_value());
    if (!generated)
        return out;
    // As the program plays it: the drums on the style's kit.
    const QByteArray file = audio::withDrumKit(*generated, audio::drumKitFor(record.className));
    const auto channels = usedChannels(file);
    const Render mix = render(file, channels, {}, trims);
    const size_t end = size_t(mix.lengthFrames) * 2;
    const double mixDb = db(rmsOf(mix.samples, 0, end));
    const size_t tailFrom = mix.samples.size() - size_t(kRate) * 2;
    const double tailDb = db(rmsOf(mix.samples, tailFrom, mix.samples.size()));
    EXPECT_GT(mixDb, -50.0) << "the mix is silent";
    EXPECT_LT(tailDb, kSilentDb) << "a note still sounds " << kTailSeconds - 1
                                 << " s after the last event";
    EXPECT_LT(peakOf(mix.samples), kClipping) << "the mix clips";
    out.mixLufs = loudnessDb(mix.samples, end / 2) + kLufsOffsetDb;
    out.mixPeak = peakOf(mix.samples);
    for (const auto& [name, solo] : kParts) {
        const Render alone = render(file, channels, solo);
        out.partDb.push_back(loudnessDb(alone.samples, end / 2));
        out.partPeak.push_back(peakOf(alone.samples));
        EXPECT_GT(out.partDb.back(), kSilentPartDb) << name << " is silent";
    }
    return out;
}

// The form as a user exports it: every part at its default volume under the style's
// trims, the room at its default, at the export's rate.
struct Exported {
    double lufs = 0;
    double truePeakDb = 0;
};

Exported exportForm(const styles::StyleRecord& record, const audio::PartTrims& trims) {
    SCOPED_TRACE(kForm.name);
    Exported out;
    const auto generated = generate(record, kForm);
    EXPECT_TRUE(generated.has_value());
    if (!generated)
        return out;
    const QByteArray file = audio::withDrumKit(*generated, audio::drumKitFor(record.className));
    const Render mix = render(file, usedChannels(file), {}, trims, kExportRate, true);
    out.lufs = loudnessDb(mix.samples, size_t(mix.lengthFrames), kExportRate) + kLufsOffsetDb;
    out.truePeakDb = db(truePeakOf(mix.samples));
    return out;
}

class StyleSound : public testing::TestWithParam<styles::StyleRecord> {};

TEST_P(StyleSound, SoundsBalancedAndEndsWithItsLastEvent) {
    if (!QFile::exists(QString::fromLatin1(kBank)))
        GTEST_SKIP() << "no GM bank at " << kBank;
    const auto& record = GetParam();
    const audio::PartTrims trims =
        audio::styleMixTrims(QString::fromLatin1(kBank), record.className);
    const double trimDb[] = {trims.harmonyDb, trims.bassDb, trims.drumsDb};
    const MixRule rule = mixRule(record.className);

    std::vector<Heard> heard;
    for (const auto& chart : kCharts)
        heard.push_back(listen(record, chart, trims));
    if (testing::Test::HasFatalFailure() || heard.front().partDb.size() != kParts.size())
        return;
    // What the tool balances: the charts' mean levels and their highest peaks.
    Heard both;
    for (size_t i = 0; i < kParts.size(); ++i) {
        double sum = 0;
        float peak = 0;
        for (const auto& h : heard) {
            sum += h.partDb[i];
            peak = std::max(peak, h.partPeak[i]);
        }
        both.partDb.push_back(sum / double(heard.size()));
        both.partPeak.push_back(peak);
    }
    for (const auto& h : heard) {
        both.mixLufs += h.mixLufs / double(heard.size());
        both.mixPeak = std::max(both.mixPeak, h.mixPeak);
    }

    // The mean levels, with the mix's highest peak under the table's trims and target,
    // from which the tool lowers the target of a style that would clip.
    std::printf("levels\t%s\t%s\t%.2f\t%.2f\t%.2f\t%.4f\t%.2f\t%.4f\t%.4f\t%.4f\n",
                qPrintable(record.className), qPrintable(record.displayName()), both.partDb[0],
                both.partDb[1], both.partDb[2], double(both.mixPeak), rule.targetLufs,
                double(both.partPeak[0]), double(both.partPeak[1]), double(both.partPeak[2]));
    // What the table's trims must give on the mean: comping and bass level, the
    // drums the style's distance under them unless their own peaks hold them back
    // (then further under, and never past the headroom), no part raised past the
    // mixer's limit. The tool's exact numbers are its own; these are what a
    // listener gets.
    const auto trimmed = [&](const Heard& h) {
        std::vector<double> out;
        for (size_t i = 0; i < kParts.size(); ++i)
            out.push_back(h.partDb[i] + trimDb[i]);
        return out;
    };
    const auto headroomDb = [&](size_t i) {
        return std::min(kMaxTrimDb, 20.0 * std::log10(kPartPeakLimit /
                                                      std::max(double(both.partPeak[i]), 1e-6)));
    };
    for (size_t i = 0; i < kParts.size(); ++i) {
        EXPECT_LE(trimDb[i], headroomDb(i) + 0.15)
            << kParts[i].first << ": raised past its peaks; rerun tools/audio/style_mix.py";
    }
    const std::vector<double> trimmedDb = trimmed(both);
    const std::string stale = "the mixing trims are out of date; rerun tools/audio/style_mix.py";
    EXPECT_NEAR(trimmedDb[0], trimmedDb[1], 0.3) << "comping and bass apart: " << stale;
    const double drumsUnder = trimmedDb[0] - trimmedDb[2];
    const bool drumsHeld = trimDb[2] >= headroomDb(2) - 0.15 || rule.formDrumsLowerDb > 0;
    double chartsUnder = 0;  // where the charts' drums belong, on their mean
    for (const auto& chart : kCharts)
        chartsUnder += (rule.drumsUnderDb + preSetSofterDb(record, rule, chart.choruses)) /
                       double(std::size(kCharts));
    if (drumsHeld) {
        EXPECT_GE(drumsUnder, rule.drumsUnderDb - 0.3) << stale;
        EXPECT_LE(drumsUnder, chartsUnder + 4.0) << "the drums buried under their peaks";
    } else {
        EXPECT_NEAR(drumsUnder, rule.drumsUnderDb, 0.3) << stale;
    }
    EXPECT_NEAR(both.mixLufs, rule.targetLufs, 0.5) << "the mix is off the style's own target";

    // On each chart the balance a recording of the style has, within the family's 3 LU
    // (the drums from the comping and the bass together, as the tool places them),
    // and the style's loudness within 2 LU; the style's loudness within 2 LU of the
    // one every style shares.
    EXPECT_NEAR(rule.targetLufs, kTargetLufs, 2.0)
        << "the style is off the loudness of every style";
    const auto allowed = allowedSpreadDb(record);
    for (size_t c = 0; c < heard.size(); ++c) {
        SCOPED_TRACE(kCharts[c].name);
        const std::vector<double> parts = trimmed(heard[c]);
        const double together =
            10.0 *
            std::log10((std::pow(10.0, parts[0] / 10.0) + std::pow(10.0, parts[1] / 10.0)) / 2.0);
        EXPECT_NEAR(parts[0], parts[1], 3.0) << "comping and bass apart";
        const double softer = preSetSofterDb(record, rule, kCharts[c].choruses);
        EXPECT_NEAR(together - parts[2], rule.drumsUnderDb + softer, 3.0 + (drumsHeld ? 1.0 : 0.0))
            << "the drums off their distance";
        EXPECT_NEAR(heard[c].mixLufs, rule.targetLufs, 2.0)
            << "the mix is off the style's loudness";
        const auto [low, high] = std::minmax_element(parts.begin(), parts.end());
        const double quietest = *std::min_element(heard[c].partDb.begin(), heard[c].partDb.end());
        const QString allowedText = allowed ? QString::number(*allowed) : QStringLiteral("-");
        std::printf(
            "%-28s %-12s mix %6.1f LUFS peak %5.2f  piano %6.1f  bass %6.1f  drums %6.1f"
            "  spread %5.1f dB (untrimmed %4.1f)  allowed %s\n",
            qPrintable(record.className), kCharts[c].name, heard[c].mixLufs,
            double(heard[c].mixPeak), parts[0], parts[1], parts[2], *high - *low,
            *std::max_element(heard[c].partDb.begin(), heard[c].partDb.end()) - quietest,
            qPrintable(allowedText));
        // The balance is the tables' velocities, the parts' volumes and the trims:
        // judged where the style's rules claim it.
        if (allowed) {
            EXPECT_LE(*high - *low, *allowed + softer) << "parts out of balance";
        }
    }

    // The whole form, exported: under the limit of a master's true peak, at the
    // style's loudness.
    const Exported song = exportForm(record, trims);
    std::printf("form\t%s\t%s\t%.2f\t%.2f\n", qPrintable(record.className),
                qPrintable(record.displayName()), song.truePeakDb, song.lufs);
    EXPECT_LE(song.truePeakDb, kTruePeakLimitDb) << "the exported form peaks over the limit";
    EXPECT_NEAR(song.lufs, kTargetLufs, 2.0)
        << "the exported form is off the loudness of every style";
}

std::vector<styles::StyleRecord> catalogue() {
    std::vector<styles::StyleRecord> out;
    for (const auto& record : styles::styleRecords())
        if (!record.layerOnly)
            out.push_back(record);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, StyleSound, testing::ValuesIn(catalogue()),
                         [](const testing::TestParamInfo<styles::StyleRecord>& info) {
                             return info.param.className.toStdString();
                         });

}  // namespace
