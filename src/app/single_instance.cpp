#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/log.h"

namespace app {
namespace {

// A message is the length (quint32, big endian) then a QDataStream of a QStringList;
// the receiver answers one byte once it has taken the arguments.
constexpr char kTaken = 'k';
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

QByteArray encode(const QStringList& arguments) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << arguments;
    QByteArray message;
    QDataStream header(&message, QIODevice::WriteOnly);
    header << static_cast<quint32>(body.size());
    return message + body;
}

}  // namespace

QString SingleInstance::serverNameFor(const QString& documentsFolder) {
    const QByteArray home = QCryptographicHash::hash(QDir::cleanPath(documentsFolder).toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // A name in the shared temporary folder could be taken first by another user,
        // who would then receive this user's links.
        folder = privateFolderIn(QDir::tempPath());
        if (folder.isEmpty()) {
            foundation::log("No private folder for the hand-over socket; running alone");
            return {};
        }
    }
    return QDir(folder).filePath(
        QStringLiteral("zorvi-pro-%1.socket").arg(QString::fromLatin1(home)));
}

QString SingleInstance::privateFolderIn(const QString& base) {
    const QString folder = QDir(base).filePath(QStringLiteral("zorvi-pro-%1").arg(getuid()));
    const QByteArray path = QFile::encodeName(folder);
    (void)::mkdir(path.constData(), 0700);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid() || (info.st_mode & 077) != 0) {
        return {};
    }
    return folder;
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

SingleInstance::Start SingleInstance::handOverOrListen(const QStringList& arguments, int timeoutMs,
                                                       int answerTimeoutMs) {
    if (m_serverName.isEmpty()) {
        return Start::Failed;
    }
    // Two tries: another start may begin listening between the first and the listen.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (handOver(arguments, timeoutMs, answerTimeoutMs)) {
            case HandOver::Taken:
                return Start::HandedOver;
            case HandOver::NoAnswer:
                // A running program that hangs: this start runs on alone, and the socket
                // stays that program's.
                return Start::Failed;
            case HandOver::NoOneThere:
                break;
        }
        if (attempt == 0 && listen()) {
            return Start::Listening;
        }
    }
    // Nobody listens on the socket: it was left by a program that died.
    QLocalServer::removeServer(m_serverName);
    return listen() ? Start::Listening : Start::Failed;
}

SingleInstance::HandOver SingleInstance::handOver(const QStringList& arguments, int timeoutMs,
                                                  int answerTimeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs)) {
        return HandOver::NoOneThere;
    }
    socket.write(encode(arguments));
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return socket.state() == QLocalSocket::ConnectedState ? HandOver::NoAnswer
                                                              : HandOver::NoOneThere;
    }
    // Handed over only once the running instance says it took them. One that is busy
    // (still building its window on a loaded machine) reads the connection once its
    // event loop runs; one that dies meanwhile closes it.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(answerTimeoutMs)) {
            return socket.state() == QLocalSocket::ConnectedState ? HandOver::NoAnswer
                                                                  : HandOver::NoOneThere;
        }
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken ? HandOver::Taken : HandOver::NoOneThere;
}

bool SingleInstance::listen() {
    auto server = std::make_unique<QLocalServer>();
    // Only this user may hand arguments to the program.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        return false;
    }
    connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    m_server = std::move(server);
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket* socket) {
    if (socket->property("taken").toBool()) {
        return;
    }
    if (socket->bytesAvailable() < 4) {
        return;
    }
    quint32 length = 0;
    {
        QDataStream header(socket->peek(4));
        header >> length;
    }
    if (length > kMaxMessageBytes) {
        // The length is unsigned: a header of 4 GB is that many bytes, not -1.
        foundation::log("hand-over of %@ bytes refused (at most %@)", QString::number(length),
                        QString::number(kMaxMessageBytes));
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + static_cast<qint64>(length)) {
        return;
    }
    socket->read(4);
    const QByteArray body = socket->read(length);
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    QStringList arguments;
    in >> arguments;
    if (in.status() != QDataStream::Ok) {
        foundation::log("unreadable hand-over refused");
        socket->abort();
        return;
    }
    socket->setProperty("taken", true);
    socket->putChar(kTaken);
    socket->flush();
    Q_EMIT argumentsReceived(arguments);
}

}  // namespace app
