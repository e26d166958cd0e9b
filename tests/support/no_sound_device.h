#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace test_support {

// While it lives, the process finds no sound device, whatever the machine has: the
// sound library reads a configuration of its own that names no card and no device
// (ALSA_CONFIG_PATH), and no sound server or JACK server is reached. For the tests of
// what the program does without a device, which would skip where one exists. Make it
// before anything in the process opens a device.
class NoSoundDevice {
public:
    NoSoundDevice() {
        const QString config = m_folder.filePath(QStringLiteral("asound.conf"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            // Only a default device on a card no machine has: PortAudio needs a device
            // name to look at (with none at all it fails an assertion), and finds none.
            file.write("pcm.!default { type hw card 99 }\nctl.!default { type hw card 99 }\n");
        }
        set("ALSA_CONFIG_PATH", QFile::encodeName(config));
        set("PULSE_SERVER", QFile::encodeName(m_folder.filePath(QStringLiteral("no-server"))));
        set("JACK_DEFAULT_SERVER", "zorvi-no-server");
        set("JACK_NO_START_SERVER", "1");
    }
    ~NoSoundDevice() {
        for (const auto& [name, value] : m_saved) {
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }
    NoSoundDevice(const NoSoundDevice&) = delete;
    NoSoundDevice& operator=(const NoSoundDevice&) = delete;

private:
    void set(const char* name, const QByteArray& value) {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qputenv(name, value);
    }

    QTemporaryDir m_folder;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

}  // namespace test_support
