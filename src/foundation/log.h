#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <functional>
#include <type_traits>
#include <vector>

namespace foundation {

// One argument of a printf-like format. "%@" takes any argument as text (a QString as
// it is, a number as its decimal text); "%d"/"%i"/"%u"/"%x"/"%ld"/"%lld"... take integers,
// "%f"/"%g"/"%e" reals, "%s" text and "%c" a character code. A mismatched argument is
// converted, a missing one prints nothing: a format never crashes.
class FormatArg {
public:
    FormatArg(const QString& text) : m_value(text) {}                        // NOLINT
    FormatArg(const char* text) : m_value(QString::fromUtf8(text)) {}        // NOLINT
    FormatArg(const QByteArray& text) : m_value(QString::fromUtf8(text)) {}  // NOLINT
    FormatArg(const QVariant& value) : m_value(value) {}                     // NOLINT
    FormatArg(bool value) : m_value(static_cast<qint64>(value)) {}           // NOLINT
    template <std::signed_integral T>
    FormatArg(T value) : m_value(static_cast<qint64>(value)) {}  // NOLINT
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value)
        : m_value(static_cast<quint64>(value)) {}  // NOLINT
    template <std::floating_point T>
    FormatArg(T value) : m_value(static_cast<double>(value)) {}  // NOLINT

    const QVariant& value() const { return m_value; }

private:
    QVariant m_value;
};

// Fills a printf-like format, e.g. formatString("corrupted song: %@", title) or
// formatString("%@ %i", name, 2) -> "Playlist 2".
QString formatArgs(const char* format, const std::vector<FormatArg>& args);

template <typename... Args>
QString formatString(const char* format, const Args&... args) {
    return formatArgs(format, std::vector<FormatArg>{FormatArg(args)...});
}

// Where diagnostics go.
enum class LogStream {
    System,          // the system log: standard error, where the desktop session's journal
                     // collects it; prefixed with the program's name
    StandardError,   // the line exactly as formatted
    StandardOutput,  // the line exactly as formatted
};

// Writes one diagnostic line (a newline is added). Thread-safe.
void writeLogLine(LogStream stream, const QString& line);

// Diagnostics in the fixed formats the program's parts give; none reaches the user.
template <typename... Args>
void log(const char* format, const Args&... args) {
    writeLogLine(LogStream::System, formatString(format, args...));
}
template <typename... Args>
void printError(const char* format, const Args&... args) {
    writeLogLine(LogStream::StandardError, formatString(format, args...));
}
template <typename... Args>
void printOutput(const char* format, const Args&... args) {
    writeLogLine(LogStream::StandardOutput, formatString(format, args...));
}

// While alive, collects every diagnostic line instead of writing it (for tests).
// Captures nest; the innermost one receives the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far, without the program-name prefix of the system log.
    QStringList lines() const;
    bool contains(const QString& fragment) const;

    struct State;

private:
    State* m_state;  // owned by the capture stack in log.cpp
};

}  // namespace foundation
