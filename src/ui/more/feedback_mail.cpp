/*
 * Builds the mailto link that opens a feedback message with the technical details already filled
 * in.
 */
#include "ui/more/feedback_mail.h"

namespace ui::more {

QString supportAddress() {
    return QStringLiteral("support@zorvipro.example");
}

QUrl feedbackMail(const QString& address, const QString& version, const QString& machine,
                  const QString& system) {
    const QString body = QStringLiteral(
                             "\n\n\n\n\n\n________________________________\n"
                             "Technical info that helps us help you:\n"
                             "Zorvi Pro Version: %1\nMachine: %2\nSystem: %3\n")
                             .arg(version, machine, system);
    // Encoded text contains sequences such as "%20", which arg() could take for placeholders.
    // Passing the three values in one arg() call below substitutes them in a single pass, so
    // inserted text is not scanned again.
    const auto encoded = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    // Built as one encoded text: QUrlQuery would leave "&" and "=" of a value as they are.
    return QUrl(QStringLiteral("mailto:%1?subject=%2&body=%3")
                    .arg(encoded(address), encoded(QStringLiteral("Zorvi Pro Linux Feedback")),
                         encoded(body)),
                QUrl::StrictMode);
}

}  // namespace ui::more
