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
    // runtime folder (the temporary folder, with the user id in the name, where there
    // is none).
    static QString serverNameFor(const QString& documentsFolder);

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        HandedOver,  // a running instance took the arguments: this start ends
        Listening,   // this is the running instance now
        Failed,      // neither (the socket could not be made): run on alone
    };
    // Hands `arguments` (already absolute) to a running instance, else starts listening.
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
