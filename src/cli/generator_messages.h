#pragma once

#include <QList>
#include <QString>

#include "cli/cli.h"
#include "foundation/result.h"
#include "model/error_sink.h"

namespace engine {
class MidiGenerator;
}

namespace cli {

// What the generator says to a command: the message of a refusal, and those of a
// generation that went on (a chord it does not know, played as no chord), which the
// window shows in an alert and a command prints on stderr, as "KEY: text".
class GeneratorMessages final : public model::ErrorSink {
public:
    // The generator whose reports these are: its last error, set as it reports, names
    // each message's key.
    void follow(const engine::MidiGenerator& generator) { m_generator = &generator; }
    void displayErrorMessage(const QString& text) override;

    bool isEmpty() const { return m_messages.isEmpty(); }
    // Every message's text, for a refusal's one line.
    QString joined() const;
    // Each message on its own line of stderr: the generation went on, so the command's
    // exit status is its own.
    void warn(Context& context) const;

private:
    const engine::MidiGenerator* m_generator = nullptr;
    QList<foundation::Error> m_messages;
};

}  // namespace cli
