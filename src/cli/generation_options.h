#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

// The options every command that generates an accompaniment shares (generate,
// play, export), read against the ranges the player itself allows. Unset ones
// leave the choice to the command (the song's own or the player's).
struct GenerationOptions {
    std::optional<QString> style;  // a catalogue text, "Jazz-Medium Swing"
    std::optional<int> tempo, choruses, keyDiff, practiceTempo, practiceKeys;
    std::optional<int> countInCode;  // the stored "COUNT_IN_BARS" code
};

// What reading the word at args[i] came to.
enum class OptionRead {
    NotShared,  // not one of the shared options: the command reads it itself
    Taken,      // read, i moved past its value
    Refused,    // a shared option with a missing or unacceptable value; see `error`
};

// Reads one shared option at args[i]. On a refusal `error` says what is wrong in
// words ("tempo 5000 is out of range 40–360").
OptionRead readGenerationOption(const QStringList& args, qsizetype& i, GenerationOptions& options,
                                QString& error);

// The catalogue text a --style word names: a catalogue text or class name, or a
// style text as the library stores it ("Rock"), resolved as the player resolves a
// song's style; none when nothing in the catalogue matches.
std::optional<QString> styleForOption(const QString& text);

// A number option's value in range, or the reason it is not.
std::optional<int> readNumberOption(const QStringList& args, qsizetype& i, const char* what,
                                    int low, int high, QString& error);

// `--seed N` at args[i]: fixes the generator's choices, so that a run can be repeated
// byte for byte (tests, benchmarks).
bool readSeedOption(const QStringList& args, qsizetype& i, std::optional<quint32>& out,
                    QString& error);

// The help lines of the shared options.
QString generationOptionsHelp();

}  // namespace cli
