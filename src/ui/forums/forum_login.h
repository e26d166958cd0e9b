#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace foundation {
class Defaults;
}

namespace ui::forums {

// What became of a secret given to the store.
enum class SecretWrite {
    Stored,
    NoService,  // no secret service answers on the session bus
    NoLibrary,  // a service runs, but the library that reaches it is not installed
    Refused,    // the service answered and did not take it (locked, or declined)
};

// The desktop's secret service, as the forum login needs it; tests give their own.
// Each operation answers once, on the main thread, possibly later.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret stored under `key`, or nothing (none stored, or no service).
    virtual void read(const QString& key, std::function<void(std::optional<QString>)> done) = 0;
    virtual void write(const QString& key, const QString& secret,
                       std::function<void(SecretWrite)> done) = 0;
    virtual void remove(const QString& key, std::function<void()> done) = 0;
};

// The secret service of the desktop session (freedesktop Secret Service, or KWallet),
// never a file: with none running, nothing is kept.
std::unique_ptr<SecretStore> makeDesktopSecretStore();

// Where the login lives: the user name in the defaults, the password in the secret store.
inline constexpr auto kForumUserNameKey = "username";
inline constexpr auto kForumPasswordSecretKey = "com.bravonix.zorvipro.secure";

struct ForumCredentials {
    QString userName;
    QString password;  // empty when none is kept
};

// The remembered forum login, shared by every forum browser of the window.
class ForumLogin {
public:
    ForumLogin(foundation::Defaults& defaults, SecretStore& secrets);

    // Keeps a login captured from the forum's form. `passwordNotKept` runs, with why,
    // when the secret service did not take the password (the user name is kept all the
    // same).
    void remember(const ForumCredentials& credentials,
                  std::function<void(SecretWrite why)> passwordNotKept);
    // The kept login, or nothing when no user name is kept.
    void recall(std::function<void(std::optional<ForumCredentials>)> done);

    // True once the user has been told that the password cannot be kept.
    bool toldPasswordNotKept() const { return m_toldNotKept; }
    void setToldPasswordNotKept() { m_toldNotKept = true; }

private:
    foundation::Defaults& m_defaults;
    SecretStore& m_secrets;
    bool m_toldNotKept = false;
};

// The message key that tells the user why the password is not kept.
QString passwordNotKeptMessageKey(SecretWrite why);

// Forgets the forum login (the user name and the password): for the erase of all data.
void eraseForumLogin(foundation::Defaults& defaults, SecretStore& secrets,
                     std::function<void()> done = {});

}  // namespace ui::forums
