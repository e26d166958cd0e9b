/*
 * Formats printf-like messages and writes log lines to a standard stream or, during a capture,
 * into memory. formatArgs splits the format into plain text and directives and hands each
 * directive to a helper that fits its kind. writeLogLine and the captures share one mutex and one
 * stack of captures, and a line goes to the newest capture alone. The mutex is not recursive, so
 * code that holds it must not log or read a capture.
 */
#include "foundation/log.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace foundation {

struct LogCapture::State {
    QStringList lines;
};

namespace {

QMutex& logMutex() {
    static QMutex mutex;
    return mutex;
}

// The stack holds pointers so that each State stays at its address when the vector grows; a
// LogCapture keeps a raw pointer to its own.
std::vector<std::unique_ptr<LogCapture::State>>& captureStack() {
    static std::vector<std::unique_ptr<LogCapture::State>> stack;
    return stack;
}

// "%@": the argument as text, as the platform's object description would give.
QString describe(const QVariant& value) {
    if (!value.isValid()) {
        return QStringLiteral("(null)");
    }
    if (value.typeId() == QMetaType::Double) {
        return QString::number(value.toDouble(), 'g', 17);
    }
    return value.toString();
}

// Appends its own length modifier so that the directive fits the type the value is cast to: "%5ld"
// arrives as "%5" and runs as "%5lld", which gives 42 as "   42". An unknown conversion yields
// nothing, though its argument has been used up.
QString formatOne(QByteArray directive, char conversion, const QVariant& value) {
    char buffer[512];
    int written = 0;
    switch (conversion) {
        case 'd':
        case 'i':
            directive += "lld";
            written = std::snprintf(buffer, sizeof buffer, directive.constData(),
                                    static_cast<long long>(value.toLongLong()));
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            directive += "ll";
            directive += conversion;
            written = std::snprintf(buffer, sizeof buffer, directive.constData(),
                                    static_cast<unsigned long long>(value.toULongLong()));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            directive += conversion;
            written = std::snprintf(buffer, sizeof buffer, directive.constData(), value.toDouble());
            break;
        case 'c':
            return QString(QChar(static_cast<char16_t>(value.toUInt())));
        default:
            return {};
    }
    if (written < 0) {
        return {};
    }
    // snprintf returns the length it would have needed, which can exceed the buffer. "%600d"
    // returns 600, but only 511 bytes were written before the terminator.
    return QString::fromUtf8(buffer, qMin<int>(written, sizeof buffer - 1));
}

// "%-8.3s": width pads (on the right with "-"), precision cuts.
QString padded(QString value, const QByteArray& directive) {
    const bool left = directive.contains('-');
    const qsizetype dot = directive.indexOf('.');
    QByteArray widthDigits;
    for (qsizetype k = 1; k < (dot < 0 ? directive.size() : dot); ++k) {
        // A zero counts only after another digit, so "%08s" has width 8 and "%10s" width 10.
        if ((directive[k] >= '1' && directive[k] <= '9') ||
            (!widthDigits.isEmpty() && directive[k] == '0')) {
            widthDigits += directive[k];
        }
    }
    if (dot >= 0) {
        // The cut comes before the padding: "abcdef" under "%-8.3s" becomes "abc" and then gets
        // five spaces. A dot without digits counts as 0 and leaves no text.
        value.truncate(qMax(0, directive.mid(dot + 1).toInt()));
    }
    const int width = qMin(widthDigits.toInt(), 4096);
    return left ? value.leftJustified(width) : value.rightJustified(width);
}

}  // namespace

QString formatArgs(const char* format, const std::vector<FormatArg>& args) {
    if (format == nullptr) {
        return {};
    }
    const QByteArray text(format);
    QString result;
    std::size_t next = 0;
    qsizetype i = 0;
    // An argument that is missing reads as an invalid value: "%@" then prints "(null)" and "%d"
    // prints 0. Arguments left over are ignored.
    auto takeArg = [&]() -> QVariant {
        return next < args.size() ? args[next++].value() : QVariant();
    };
    while (i < text.size()) {
        const qsizetype percent = text.indexOf('%', i);
        if (percent < 0) {
            result += QString::fromUtf8(text.mid(i));
            break;
        }
        result += QString::fromUtf8(text.mid(i, percent - i));
        qsizetype j = percent + 1;
        // Flags, width and precision are kept; length modifiers are ours to choose.
        QByteArray directive("%");
        while (j < text.size() && QByteArray("-+ #0123456789.").contains(text[j])) {
            directive += text[j++];
        }
        while (j < text.size() && QByteArray("hlqLzjt").contains(text[j])) {
            ++j;
        }
        // The text ends inside a directive, so it is copied as it stands: "50%" stays "50%".
        if (j >= text.size()) {
            result += QString::fromUtf8(text.mid(percent));
            break;
        }
        const char conversion = text[j];
        i = j + 1;
        if (conversion == '%') {
            result += QLatin1Char('%');
        } else if (conversion == '@') {
            result += describe(takeArg());
        } else if (conversion == 's') {
            result += padded(takeArg().toString(), directive);
        } else {
            result += formatOne(directive, conversion, takeArg());
        }
    }
    return result;
}

void writeLogLine(LogStream stream, const QString& line) {
    QMutexLocker lock(&logMutex());
    auto& stack = captureStack();
    // A captured line is stored without the program name or a line end and is not written to any
    // stream.
    if (!stack.empty()) {
        stack.back()->lines.append(line);
        return;
    }
    QByteArray bytes;
    if (stream == LogStream::System) {
        const QString name = QCoreApplication::instance() != nullptr
                                 ? QCoreApplication::applicationName()
                                 : QString();
        bytes = (name.isEmpty() ? QStringLiteral("zorvi") : name).toUtf8() + ": ";
    }
    bytes += line.toUtf8();
    bytes += '\n';
    std::FILE* file = stream == LogStream::StandardOutput ? stdout : stderr;
    // The line goes out in one write with its line end, under the lock, so lines from several
    // threads do not mix.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
    std::fflush(file);
}

LogCapture::LogCapture() {
    QMutexLocker lock(&logMutex());
    auto state = std::make_unique<State>();
    m_state = state.get();
    captureStack().push_back(std::move(state));
}

LogCapture::~LogCapture() {
    QMutexLocker lock(&logMutex());
    auto& stack = captureStack();
    // Removes this capture's own state, not the top one, so captures may end in any order.
    std::erase_if(stack, [this](const auto& state) { return state.get() == m_state; });
}

QStringList LogCapture::lines() const {
    QMutexLocker lock(&logMutex());
    return m_state->lines;
}

bool LogCapture::contains(const QString& fragment) const {
    // Works on a copy from lines(), which takes the lock itself; locking here as well would
    // deadlock.
    const QStringList all = lines();
    return std::any_of(all.begin(), all.end(),
                       [&](const QString& line) { return line.contains(fragment); });
}

}  // namespace foundation
