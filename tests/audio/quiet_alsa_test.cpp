/*
 * Opens, starts and stops a real output device while standard error goes to a file, then looks for
 * "ALSA lib" in what was printed. The guard object swaps the file descriptor itself, so text that
 * a C library writes directly is caught too. The device lives in an inner block and is destroyed
 * before the shared device calls are drained and the text is read.
 */
#include "audio/device_output.h"
#include "audio/mix_engine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

namespace {

// Standard error of the process, redirected into a file for the guard's lifetime.
class CapturedStandardError {
public:
    // The flush comes before the swap so that text already buffered still reaches the old target.
    explicit CapturedStandardError(const QString& path) : m_path(path) {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int file = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~CapturedStandardError() { restore(); }
    QByteArray text() {
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    // Runs from both text() and the destructor; setting m_saved to -1 makes the second call do
    // nothing.
    void restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
    }
    QString m_path;
    int m_saved = -1;
};

// Probing the devices (on a machine without a sound card every probe fails) printed
// dozens of "ALSA lib ..." lines before the program's own one-line message.
TEST(DeviceOutputTest, ProbingTheDevicesKeepsTheSoundLibrarysComplaintsOffStandardError) {
    QTemporaryDir dir;
    audio::MixEngine engine(44100);
    CapturedStandardError captured(dir.filePath("stderr.txt"));
    {
        audio::DeviceOutput device(engine, audio::DeviceOutput::defaultDevice(44100, 300));
        const auto opened = device.open().waitFor(std::chrono::seconds(30));
        ASSERT_TRUE(opened.has_value());
        // Either outcome is accepted, so the test also runs where there is no sound card.
        if (opened->ok()) {
            const auto started = device.start().waitFor(std::chrono::seconds(30));
            ASSERT_TRUE(started.has_value());
            EXPECT_TRUE(started->ok());
            device.stop();
        } else {
            EXPECT_EQ(opened->error().key, "audio.error.no_output_device");
        }
    }
    // Nothing waited for stop(), so calls may still be under way; they must end while the capture
    // is on.
    ASSERT_TRUE(audio::DeviceCalls::shared().drain(std::chrono::seconds(30)));
    const QByteArray printed = captured.text();
    EXPECT_FALSE(printed.contains("ALSA lib")) << printed.left(400).toStdString();
}

}  // namespace
