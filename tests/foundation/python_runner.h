#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace test {

// Runs `script` with Debian's Python (its plistlib is an independent reader and writer
// of property lists and UIDs), feeding `input` on stdin; returns stdout. A failing script
// fails the test with its stderr.
inline QByteArray runPython(const QString& script, const QByteArray& input, bool* ok,
                            const QString& argument = {}) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, argument});
    if (!python.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start /usr/bin/python3";
        *ok = false;
        return {};
    }
    python.write(input);
    python.closeWriteChannel();
    python.waitForFinished(30000);
    *ok = python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    if (!*ok) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
    }
    return python.readAllStandardOutput();
}

}  // namespace test
