/*
 * Keeps each message as an error, key and text together, in order of arrival, until a command
 * joins the texts or prints them.
 */
#include "cli/generator_messages.h"

#include <QStringList>

#include "engine/midi_generator.h"

namespace cli {

void GeneratorMessages::displayErrorMessage(const QString& text) {
    // The generator keeps the report before it passes its text on.
    QString key = QStringLiteral("PLAYER_GENERATION_FAILED");
    // The general key stands when no generator is followed or it holds no last error; the null
    // test must come first.
    if (m_generator != nullptr && m_generator->lastError()) {
        key = m_generator->lastError()->key;
    }
    m_messages.append(foundation::makeError(key, text));
}

QString GeneratorMessages::joined() const {
    QStringList texts;
    for (const foundation::Error& message : m_messages) {
        texts.append(message.detail);
    }
    return texts.join(u' ');
}

void GeneratorMessages::warn(Context& context) const {
    for (const foundation::Error& message : m_messages) {
        context.err << message.key << ": " << message.detail << '\n';
    }
    context.err.flush();
}

}  // namespace cli
