#include "ui/forums/secret_service_probe.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

#include <gtest/gtest.h>

namespace {

using ui::forums::SecretServiceProbe;
using ui::forums::SecretWrite;

// A session bus of the test's own, empty but for the names a test claims on it.
class PrivateBus {
public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            return;
        }
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForReadyRead(10000)) {
            return;
        }
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : m_connections) {
            QDBusConnection::disconnectFromBus(name);
        }
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QDBusConnection connect() {
        const QString name = QStringLiteral("probe-%1").arg(m_connections.size());
        m_connections << name;
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    QProcess m_daemon;
    QStringList m_connections;
};

}  // namespace

// The login says a keyring is missing only when none answers on the bus; a keyring
// that runs while the library to reach it is missing, or one that answers and refuses,
// is told as such.
TEST(SecretServiceProbe, TellsNoServiceFromAMissingLibraryAndARefusal) {
    struct Case {
        const char* name;
        SecretServiceProbe probe;
        SecretWrite why;
    };
    const Case cases[] = {
        {"nothing on the bus", {false, false, true}, SecretWrite::NoService},
        {"nothing on the bus, no library either", {false, false, false}, SecretWrite::NoService},
        {"a keyring without the library", {true, false, false}, SecretWrite::NoLibrary},
        {"a keyring that refused", {true, false, true}, SecretWrite::Refused},
        {"the wallet needs no library", {false, true, false}, SecretWrite::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::forums::whyNotStored(c.probe), c.why);
    }
}

TEST(SecretServiceProbe, AsksTheSessionBusAndTheLoader) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private session bus (dbus-daemon)";
    QDBusConnection probing = bus.connect();
    ASSERT_TRUE(probing.isConnected());

    const SecretServiceProbe empty = ui::forums::probeSecretService(probing);
    EXPECT_FALSE(empty.serviceOnBus);
    EXPECT_FALSE(empty.walletOnBus);
    // The program's packages install it (scripts/setup): the keychain library opens it
    // at run time, and without it no keyring is ever reached.
    EXPECT_TRUE(empty.libraryLoads) << "libsecret-1.so.0 does not load";

    QDBusConnection keyring = bus.connect();
    ASSERT_TRUE(keyring.registerService(QStringLiteral("org.freedesktop.secrets")));
    EXPECT_TRUE(ui::forums::probeSecretService(probing).serviceOnBus);

    QDBusConnection wallet = bus.connect();
    ASSERT_TRUE(wallet.registerService(QStringLiteral("org.kde.kwalletd6")));
    EXPECT_TRUE(ui::forums::probeSecretService(probing).walletOnBus);

    EXPECT_FALSE(
        ui::forums::probeSecretService(QDBusConnection(QStringLiteral("none"))).serviceOnBus)
        << "no bus at all";
}

// The desktop store itself, on a session bus of the test's own: with nothing on the bus
// the password is told as "no service"; with a keyring's name on the bus that does not
// take it (here one that answers no call), as refused, not as missing.
TEST(SecretServiceProbe, TheDesktopStoreTellsWhyItKeptNothing) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private session bus (dbus-daemon)";
    // Before anything in this process reaches the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    const auto store = ui::forums::makeDesktopSecretStore();
    const auto written = [&store] {
        std::optional<SecretWrite> result;
        store->write(QStringLiteral("probe"), QStringLiteral("secret"),
                     [&result](SecretWrite why) { result = why; });
        const QDeadlineTimer deadline(30000);
        while (!result && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return result;
    };
    EXPECT_EQ(written(), SecretWrite::NoService);

    QDBusConnection keyring = bus.connect();
    ASSERT_TRUE(keyring.registerService(QStringLiteral("org.freedesktop.secrets")));
    EXPECT_EQ(written(), SecretWrite::Refused);
}
