#pragma once

#include "ui/forums/forum_login.h"

class QDBusConnection;

namespace ui::forums {

// What the desktop offers for keeping a secret, asked when a secret was not taken:
// the keychain library reports "no backend" alike for a missing library and for a
// session where nothing runs.
struct SecretServiceProbe {
    bool serviceOnBus = false;  // the freedesktop Secret Service, running or activatable
    bool walletOnBus = false;   // KWallet's daemon (reached over the bus alone)
    bool libraryLoads = false;  // libsecret, through which the Secret Service is reached
};

// Asks `bus` (the session bus when not given) and the dynamic loader.
SecretServiceProbe probeSecretService();
SecretServiceProbe probeSecretService(const QDBusConnection& bus);

// Why a secret was not stored, from what the probe found.
SecretWrite whyNotStored(const SecretServiceProbe& probe);

}  // namespace ui::forums
