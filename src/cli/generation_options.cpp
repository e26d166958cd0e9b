/*
 * Reads the command-line options that the accompaniment commands share and writes their help text.
 * A command offers each word to readGenerationOption, which tries the table of number options,
 * then the count-in and the style, and hands back anything else as not shared. The readers take
 * the index by reference and leave it on the value they consumed, so the caller's own loop steps
 * on to the next word. The seed has a reader of its own and is not among the words
 * readGenerationOption accepts.
 */
#include "cli/generation_options.h"

#include "engine/generation_ranges.h"
#include "model/catalogues.h"
#include "model/style_resolution.h"
#include "styles/style_catalog.h"

#include <array>

namespace cli {
namespace {

// One row describes a whole number option: the flag, its name in messages, its limits and the
// member that receives the value.
struct NumberOption {
    const char* flag;
    const char* what;  // as the refusal names it
    engine::IntRange range;
    std::optional<int> GenerationOptions::*field;
};

// A further plain number option needs a field in GenerationOptions, a row here and a line in
// generationOptionsHelp; the reading code stays as it is.
constexpr std::array kNumberOptions = {
    NumberOption{"--tempo", "tempo", engine::kTempoRange, &GenerationOptions::tempo},
    NumberOption{"--choruses", "chorus count", engine::kChorusesRange,
                 &GenerationOptions::choruses},
    NumberOption{"--key-diff", "key difference", engine::kKeyDifferenceRange,
                 &GenerationOptions::keyDiff},
    NumberOption{"--practice-tempo", "practice tempo", engine::kPracticeTempoRange,
                 &GenerationOptions::practiceTempo},
    NumberOption{"--practice-keys", "practice keys", engine::kPracticeKeysRange,
                 &GenerationOptions::practiceKeys},
};

// "auto" is a second spelling of the highest choice, which the help text gives as 3. The word is
// looked at before the index moves, so any other word, or none, is left to readNumberOption and
// its messages. The result is the stored code, not the choice typed.
std::optional<int> readCountIn(const QStringList& args, qsizetype& i, QString& error) {
    if (i + 1 < args.size() && args[i + 1] == u"auto") {
        ++i;
        return engine::countInCode(engine::kCountInChoiceRange.high);
    }
    const auto choice = readNumberOption(args, i, "count-in", engine::kCountInChoiceRange.low,
                                         engine::kCountInChoiceRange.high, error);
    if (!choice)
        return std::nullopt;
    return engine::countInCode(*choice);
}

}  // namespace

bool readSeedOption(const QStringList& args, qsizetype& i, std::optional<quint32>& out,
                    QString& error) {
    if (i + 1 >= args.size()) {
        error = QStringLiteral("--seed needs a number");
        return false;
    }
    bool ok = false;
    // Only unsigned 32-bit decimal numbers pass: 0 is a real seed, distinct from an unset one,
    // while -1 and 4294967296 are refused. `out` is written on success only.
    const uint value = args[++i].toUInt(&ok);
    if (!ok) {
        error = QStringLiteral("--seed takes a number, not \"%1\"").arg(args[i]);
        return false;
    }
    out = value;
    return true;
}

std::optional<int> readNumberOption(const QStringList& args, qsizetype& i, const char* what,
                                    int low, int high, QString& error) {
    const QString flag = args[i];
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a number").arg(flag);
        return std::nullopt;
    }
    // The next word is taken as the value whatever it looks like, so "--key-diff -3" reads as
    // minus three, and in "--tempo --style" the second flag is refused as not a number.
    const QString& word = args[++i];
    bool ok = false;
    const int value = word.toInt(&ok);
    // Fractions such as 120.5 and numbers too large for an int also fail here, before the range
    // test.
    if (!ok) {
        // Both texts go into one arg call, so a "%1" typed by the user is not itself replaced.
        error = QStringLiteral("%1 takes a number, not \"%2\"").arg(flag, word);
        return std::nullopt;
    }
    if (value < low || value > high) {
        error = QStringLiteral("%1 %2 is out of range %3\u2013%4")
                    .arg(QString::fromLatin1(what))
                    .arg(value)
                    .arg(low)
                    .arg(high);
        return std::nullopt;
    }
    return value;
}

// Exact names win over the looser matching used for song styles. The comparison is case-sensitive,
// and a class name is turned into its display name so that callers get one form. Layer-only
// records are skipped in this first pass.
std::optional<QString> styleForOption(const QString& text) {
    for (const auto& record : styles::styleRecords()) {
        if (!record.layerOnly && (record.displayName() == text || record.className == text))
            return record.displayName();
    }
    if (auto style = model::styleForSongStyle(text, model::stylesCatalogue()))
        return style;
    return std::nullopt;
}

OptionRead readGenerationOption(const QStringList& args, qsizetype& i, GenerationOptions& options,
                                QString& error) {
    const QString& flag = args[i];
    for (const NumberOption& option : kNumberOptions) {
        if (flag != QLatin1String(option.flag))
            continue;
        const auto value =
            readNumberOption(args, i, option.what, option.range.low, option.range.high, error);
        if (!value)
            return OptionRead::Refused;
        // The member pointer in the row picks the field to set; when a flag is repeated, the later
        // value replaces the earlier one.
        options.*option.field = value;
        return OptionRead::Taken;
    }
    if (flag == u"--count-in") {
        options.countInCode = readCountIn(args, i, error);
        return options.countInCode ? OptionRead::Taken : OptionRead::Refused;
    }
    if (flag == u"--style") {
        if (i + 1 >= args.size()) {
            error = QStringLiteral("--style needs a style name");
            return OptionRead::Refused;
        }
        const QString& name = args[++i];
        options.style = styleForOption(name);
        if (!options.style) {
            error = QStringLiteral("unknown style \"%1\" (zorvi styles lists them)").arg(name);
            return OptionRead::Refused;
        }
        return OptionRead::Taken;
    }
    // The index has not moved at this point, so the command can read the same word itself.
    return OptionRead::NotShared;
}

QString generationOptionsHelp() {
    using engine::kChorusesRange, engine::kKeyDifferenceRange, engine::kPracticeKeysRange,
        engine::kPracticeTempoRange, engine::kTempoRange;
    auto range = [](engine::IntRange r) { return QStringLiteral("%1-%2").arg(r.low).arg(r.high); };
    // The limits come from the same engine ranges that the option table checks against, so help
    // and refusals agree. The five ranges must stay in the order of %1 to %5.
    return QStringLiteral(
               "  --style NAME          a style as `zorvi styles` lists it, its class name, or a\n"
               "                        song's style text (\"Rock\")\n"
               "  --tempo BPM           %1\n"
               "  --choruses N          %2\n"
               "  --key-diff N          semitones up from the song's key, %3\n"
               "  --practice-tempo N    BPM added at each further chorus, %4 (0 off)\n"
               "  --practice-keys N     semitones the key moves at each further chorus, %5 (0 "
               "off)\n"
               "  --count-in N          bars of count-in: 0 (none), 1, 2, or 3 or \"auto\"\n"
               "                        (two bars above 140 BPM, else one)\n")
        .arg(range(kTempoRange), range(kChorusesRange), range(kKeyDifferenceRange),
             range(kPracticeTempoRange), range(kPracticeKeysRange));
}

}  // namespace cli
