/*
 * Serves canned HTTP answers in the test's own thread, so requests move forward when the event
 * loop runs. accept() wires up each new socket, read() gathers bytes until a request is complete,
 * counts the hit and picks the stored reply, and answer() writes it and closes the connection.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace ui::forums::test {

// A small HTTP server on 127.0.0.1 (a free port) for the tests: each path answers with
// a fixed page, a redirect, or drops the connection; nothing reaches the internet.
class LoopbackServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QByteArray location;  // a redirect's target
        bool drop = false;    // close the connection without an answer
        bool hang = false;    // never answer
    };

    LoopbackServer() {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        // Port 0 lets the system choose a free one, so tests running side by side do not collide;
        // port() tells which.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& pathAndQuery) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
    }
    // `path` may carry its query ("/login.php?do=login"); without one, any query matches.
    void serve(const QString& path, Reply reply) { m_replies.insert(path, std::move(reply)); }
    void page(const QString& path, const QByteArray& html) {
        serve(path, Reply{200, "text/html; charset=utf-8", html, {}, false, false});
    }
    // Counted under the key the reply was found by: a path served with its query is asked for with
    // that query. An unseen path gives 0.
    int hits(const QString& path) const { return m_hits.value(path); }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        // Splitting at \n leaves a \r on the line, which trimmed() takes off the number. 15 is the
        // length of "content-length:".
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        // The 4 is the \r\n\r\n after the head. With a head of 100 bytes and a length of 20,
        // nothing is answered before 124 bytes are in.
        if (buffer.size() < end + 4 + length) {
            return;
        }
        // `buffer` refers into the hash and must not be used after this line; `head` is a value of
        // its own and stays valid.
        m_buffers.remove(socket);
        const QList<QByteArray> words = head.left(head.indexOf('\r')).split(' ');
        const QString target = QString::fromLatin1(words.value(1));
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        const QString key = m_replies.contains(target) ? target : path;
        // Counted before the reply is looked up, so dropped, hanging and unknown requests count as
        // well; the retry test depends on it.
        m_hits[key] += 1;
        if (!m_replies.contains(key)) {
            answer(socket, Reply{404, "text/plain", "not here", {}, false, false});
            return;
        }
        const Reply reply = m_replies.value(key);
        if (reply.drop) {
            socket->abort();
            return;
        }
        if (reply.hang) {
            return;
        }
        answer(socket, reply);
    }

    static void answer(QTcpSocket* socket, const Reply& reply) {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
        if (!reply.location.isEmpty()) {
            out += "Location: " + reply.location + "\r\n";
        }
        out += "Content-Type: " + reply.contentType +
               "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
               "\r\nConnection: close\r\n\r\n" + reply.body;
        socket->write(out);
        // Closes once the written bytes are out, unlike abort(), which throws away what is
        // pending.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QHash<QString, int> m_hits;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

}  // namespace ui::forums::test
