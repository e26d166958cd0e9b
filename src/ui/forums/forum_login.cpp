/*
 * Keeps one forum login in two places: the user name in the defaults and the password in the
 * desktop's keychain, reached through asynchronous QtKeychain jobs. Remembering writes the name at
 * once and then starts the password write, whose outcome arrives later in a callback. Recalling
 * starts from the name, so a password without a name counts as no login. Erasing clears both under
 * the same two keys.
 */
#include "ui/forums/forum_login.h"

#include <qt6keychain/keychain.h>

#include "foundation/defaults.h"
#include "foundation/log.h"
#include "ui/forums/secret_service_probe.h"

namespace ui::forums {
namespace {

// Part of the lookup together with the key: read, write and remove must all use the same service
// name, and changing it leaves passwords already stored out of reach.
const QString kService = QStringLiteral("Zorvi Pro forum login");

class DesktopSecretStore final : public SecretStore {
public:
    void read(const QString& key, std::function<void(std::optional<QString>)> done) override {
        auto* job = new QKeychain::ReadPasswordJob(kService);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        QObject::connect(job, &QKeychain::Job::finished,
                         [done = std::move(done)](QKeychain::Job* j) {
                             // The signal carries the base job type; the cast holds because this
                             // connection is made on a read job only.
                             auto* reader = static_cast<QKeychain::ReadPasswordJob*>(j);
                             if (reader->error() == QKeychain::NoError) {
                                 done(reader->textData());
                             } else {
                                 // Every error ends here, so a caller can't tell an entry that was
                                 // never stored from a keychain that did not answer.
                                 done(std::nullopt);
                             }
                         });
        job->start();
    }

    void write(const QString& key, const QString& secret,
               std::function<void(SecretWrite)> done) override {
        auto* job = new QKeychain::WritePasswordJob(kService);
        job->setAutoDelete(true);
        // With the fallback on, QtKeychain would put the password in plain settings when it finds
        // no backend; off, the write fails and the reason is reported below.
        job->setInsecureFallback(false);
        job->setKey(key);
        job->setTextData(secret);
        // No context object is given, so the callback runs even if the store is gone by then;
        // whatever `done` captures must still be alive.
        QObject::connect(job, &QKeychain::Job::finished,
                         [done = std::move(done)](QKeychain::Job* j) {
                             if (j->error() == QKeychain::NoError) {
                                 done(SecretWrite::Stored);
                                 return;
                             }
                             // The keychain's own error says little: it names no
                             // backend both when the library is missing and when
                             // nothing runs. Ask the bus and the loader.
                             const SecretWrite why = whyNotStored(probeSecretService());
                             foundation::writeLogLine(
                                 foundation::LogStream::System,
                                 QStringLiteral("forum password not kept (%1): %2")
                                     .arg(passwordNotKeptMessageKey(why), j->errorString()));
                             done(why);
                         });
        job->start();
    }

    void remove(const QString& key, std::function<void()> done) override {
        auto* job = new QKeychain::DeletePasswordJob(kService);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job*) {
            // An empty `done` is accepted here, which eraseForumLogin relies on by default. The
            // job's error is not passed on.
            if (done) {
                done();
            }
        });
        job->start();
    }
};

}  // namespace

std::unique_ptr<SecretStore> makeDesktopSecretStore() {
    return std::make_unique<DesktopSecretStore>();
}

ForumLogin::ForumLogin(foundation::Defaults& defaults, SecretStore& secrets)
    : m_defaults(defaults), m_secrets(secrets) {}

void ForumLogin::remember(const ForumCredentials& credentials,
                          std::function<void(SecretWrite why)> passwordNotKept) {
    m_defaults.setString(QString::fromLatin1(kForumUserNameKey), credentials.userName);
    (void)m_defaults.synchronize();
    m_secrets.write(QString::fromLatin1(kForumPasswordSecretKey), credentials.password,
                    [notKept = std::move(passwordNotKept)](SecretWrite result) {
                        if (result != SecretWrite::Stored && notKept) {
                            notKept(result);
                        }
                    });
}

QString passwordNotKeptMessageKey(SecretWrite why) {
    switch (why) {
        case SecretWrite::NoLibrary:
            return QStringLiteral("forums.password_not_kept_no_library");
        case SecretWrite::Refused:
            return QStringLiteral("forums.password_not_kept_refused");
        // Stored shares the general message with NoService; remember never reports it, as it calls
        // back for failures only.
        case SecretWrite::Stored:
        case SecretWrite::NoService:
            break;
    }
    return QStringLiteral("forums.password_not_kept");
}

void ForumLogin::recall(std::function<void(std::optional<ForumCredentials>)> done) {
    const QString user = m_defaults.stringForKey(QString::fromLatin1(kForumUserNameKey));
    // Without a name the keychain is not asked, and `done` runs before recall returns; otherwise
    // it runs when the store answers.
    if (user.isEmpty()) {
        done(std::nullopt);
        return;
    }
    m_secrets.read(QString::fromLatin1(kForumPasswordSecretKey),
                   [user, done = std::move(done)](std::optional<QString> password) {
                       // A missing password still yields a login: user "ann" with no stored
                       // password gives {"ann", ""}, enough to fill in the name.
                       done(ForumCredentials{user, password.value_or(QString())});
                   });
}

void eraseForumLogin(foundation::Defaults& defaults, SecretStore& secrets,
                     std::function<void()> done) {
    // Once the name is gone, recall answers nothing, even while the password's removal is still
    // running.
    defaults.removeObject(QString::fromLatin1(kForumUserNameKey));
    (void)defaults.synchronize();
    secrets.remove(QString::fromLatin1(kForumPasswordSecretKey), std::move(done));
}

}  // namespace ui::forums
