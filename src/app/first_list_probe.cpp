#include "app/first_list_probe.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFile>
#include <QMetaObject>

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace app {
namespace {

// A row of a song: in a list of sections, a row within one; in a flat list, any row.
bool showsRows(const QAbstractItemModel& model) {
    const int top = model.rowCount();
    bool sectioned = false;
    for (int row = 0; row < top; ++row) {
        const int inside = model.rowCount(model.index(row, 0));
        if (inside > 0) {
            return true;
        }
        sectioned = sectioned || model.hasChildren(model.index(row, 0));
    }
    return top > 0 && !sectioned;
}

}  // namespace

FirstListProbe::FirstListProbe() {
    m_sinceMain.start();
}

bool FirstListProbe::isRequested() {
    return qEnvironmentVariable("ZORVI_EXIT_AFTER_FIRST_LIST") == QStringLiteral("1");
}

void FirstListProbe::watch(QAbstractItemView& list, std::function<void()> done) {
    m_list = &list;
    m_done = std::move(done);
    list.viewport()->installEventFilter(this);
}

bool FirstListProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!m_finished && event->type() == QEvent::Paint && m_list && watched == m_list->viewport() &&
        m_list->model() && showsRows(*m_list->model())) {
        m_finished = true;
        // The paint event runs inside the window's repaint, which flushes the frame after
        // it: the report waits for the next turn of the event loop.
        QMetaObject::invokeMethod(this, &FirstListProbe::finish, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FirstListProbe::finish() {
    const double sinceMain = double(m_sinceMain.nsecsElapsed()) / 1e6;
    std::fprintf(stdout, "%s\n", qPrintable(report(millisecondsSinceProcessStart(), sinceMain)));
    std::fflush(stdout);
    if (m_list) {
        m_list->viewport()->removeEventFilter(this);
    }
    if (m_done) {
        m_done();
    }
}

std::optional<double> FirstListProbe::millisecondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray line = stat.readAll();
    // The command name may hold spaces and parentheses: the fields follow its last ')'.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    constexpr int kStartTimeField = 19;  // field 22 of the whole line
    if (fields.size() <= kStartTimeField) {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong startTicks = fields.at(kStartTimeField).toULongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    return nowMs - double(startTicks) * 1e3 / double(ticksPerSecond);
}

QString FirstListProbe::report(std::optional<double> sinceProcess, double sinceMain) {
    const QString main = QStringLiteral("%1 ms after main").arg(sinceMain, 0, 'f', 1);
    if (!sinceProcess) {
        return QStringLiteral("first list drawn: ") + main;
    }
    return QStringLiteral("first list drawn: %1 ms after the process started, %2")
        .arg(*sinceProcess, 0, 'f', 1)
        .arg(main);
}

}  // namespace app
