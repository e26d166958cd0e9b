// Every test gets a home of its own: CTest runs the tests of one program as parallel
// processes, and a shared ZORVI_HOME would let them read each other's library and
// settings. The folder is DIR/<Suite.Test> under the ZORVI_HOME the program starts with
// (CTest gives each program one in its build folder), emptied when the test starts and
// kept afterwards so its screenshots can be looked at. Without ZORVI_HOME (a test program
// run by hand) the homes go into a temporary folder removed at exit, never the user's.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TemporaryHome final : public testing::EmptyTestEventListener {
public:
    TemporaryHome() {
        m_root = qEnvironmentVariable("ZORVI_HOME");
        if (m_root.isEmpty()) {
            m_scratch = std::make_unique<QTemporaryDir>();
            m_root = m_scratch->path();
            // Until the first test starts, nothing may fall back to the user's folders.
            qputenv("ZORVI_HOME", m_root.toLocal8Bit());
        }
    }

    void OnTestStart(const testing::TestInfo& test) override {
        QString name = QString::fromUtf8(test.test_suite_name()) + QLatin1Char('.') +
                       QString::fromUtf8(test.name());
        // Parameterised names hold slashes ("Instance/Suite.Test/0").
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString home = QDir(m_root).filePath(name);
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        qputenv("ZORVI_HOME", home.toLocal8Bit());
    }

private:
    QString m_root;
    std::unique_ptr<QTemporaryDir> m_scratch;
};

// Registered before main, so it also serves the test programs with a main of their own.
[[maybe_unused]] const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TemporaryHome);
    return true;
}();

}  // namespace
