/*
 * Finds out which ways of storing a secret the desktop offers and turns the findings into a reason
 * for a failed write. probeSecretService() tries to load the library and asks the bus for the
 * service names, and whyNotStored() reads only the resulting struct, without asking again.
 */
#include "ui/forums/secret_service_probe.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLibrary>
#include <QStringList>

namespace ui::forums {
namespace {

const QString kSecretServiceName = QStringLiteral("org.freedesktop.secrets");
const QStringList kWalletNames = {QStringLiteral("org.kde.kwalletd6"),
                                  QStringLiteral("org.kde.kwalletd5"),
                                  QStringLiteral("org.kde.kwalletd")};

// Owned now, or started by the bus on the first call.
bool answers(QDBusConnectionInterface& bus, const QStringList& activatable, const QString& name) {
    // A failed reply counts as "not running", and the name can still be found in the activatable
    // list.
    const QDBusReply<bool> registered = bus.isServiceRegistered(name);
    return (registered.isValid() && registered.value()) || activatable.contains(name);
}

}  // namespace

SecretServiceProbe probeSecretService() {
    return probeSecretService(QDBusConnection::sessionBus());
}

SecretServiceProbe probeSecretService(const QDBusConnection& bus) {
    SecretServiceProbe probe;
    // The soname the keychain library opens at run time.
    QLibrary library(QStringLiteral("secret-1"), 0);
    probe.libraryLoads = library.load();
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    // Without a bus both bus flags stay false, which whyNotStored() reports as NoService whether
    // or not the library loaded.
    if (names == nullptr) {
        return probe;
    }
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    const QStringList startable = activatable.isValid() ? activatable.value() : QStringList();
    probe.serviceOnBus = answers(*names, startable, kSecretServiceName);
    for (const QString& wallet : kWalletNames) {
        // Once one wallet name has answered, the || skips the bus calls for the rest.
        probe.walletOnBus = probe.walletOnBus || answers(*names, startable, wallet);
    }
    return probe;
}

// The order matters: with nothing on the bus, a missing library is not the first thing to report.
// A wallet needs no library, so NoLibrary is given only when the Secret Service is the one way
// left, for example service true, wallet false, library false. When a way was there, the write
// itself was refused.
SecretWrite whyNotStored(const SecretServiceProbe& probe) {
    if (!probe.serviceOnBus && !probe.walletOnBus) {
        return SecretWrite::NoService;
    }
    if (!probe.walletOnBus && !probe.libraryLoads) {
        return SecretWrite::NoLibrary;
    }
    return SecretWrite::Refused;
}

}  // namespace ui::forums
