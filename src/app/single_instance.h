#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace app {

// One running program per user and home: the first start listens on a local socket;
// a later start hands its arguments over that socket and ends. A socket left behind by
// a program that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The socket of this user for the library in `documentsFolder`, in the user's
    // runtime folder; where there is none, in a folder of this user's own, 0700, in the
    // temporary folder (privateFolderIn). Empty when neither can be had: the program
    // then runs without hand-over, never on a socket in a folder others can write to.
    static QString serverNameFor(const QString& documentsFolder);
    // "zorvi-pro-UID" in `base`, made 0700 when missing; empty unless it is a folder
    // (not a link) this user owns that no one else may enter.
    static QString privateFolderIn(const QString& base);

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        HandedOver,  // a running instance took the arguments: this start ends
        Listening,   // this is the running instance now
        Failed,      // neither (the socket could not be made): run on alone
    };
    // Hands `arguments` (already absolute) to a running instance, else starts listening.
    // Without a server name: Failed at once.
    // Waits at most `timeoutMs` to reach a running instance and at most
    // `answerTimeoutMs` for it to take them: one that is still starting (or busy) answers
    // once its event loop runs, and its socket is never taken from it.
    Start handOverOrListen(const QStringList& arguments, int timeoutMs = 3000,
                           int answerTimeoutMs = kAnswerTimeoutMs);

    bool isListening() const;
    QString serverName() const { return m_serverName; }

    // The largest hand-over message taken (bytes); a bigger one is dropped.
    static constexpr qint64 kMaxMessageBytes = 1024 * 1024;
    // How long a later start waits for a running instance that holds the connection
    // open to take its arguments.
    static constexpr int kAnswerTimeoutMs = 60000;

Q_SIGNALS:
    // A later start handed these over (possibly none: it only asked to be shown).
    void argumentsReceived(const QStringList& arguments);

private:
    enum class HandOver {
        Taken,       // the running instance took the arguments
        NoOneThere,  // no instance listens (or it went away before it answered)
        NoAnswer,    // an instance holds the connection open but did not answer in time
    };
    HandOver handOver(const QStringList& arguments, int timeoutMs, int answerTimeoutMs);
    bool listen();
    void acceptConnections();
    void readMessage(QLocalSocket* socket);

    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
};

}  // namespace app
