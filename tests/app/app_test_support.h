#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

namespace app::test {

// Runs the event loop until `done` holds; false if it still does not after a generous
// bound (a hang would show as a failure, not as a stuck test run).
inline bool spinUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return true;
}

// The row of the song `title` in a list of letter sections; invalid when none shows it.
inline QModelIndex rowOf(const QTreeView& table, const QString& title) {
    const QAbstractItemModel& model = *table.model();
    for (int section = 0; section < model.rowCount(); ++section) {
        const QModelIndex header = model.index(section, 0);
        for (int row = 0; row < model.rowCount(header); ++row) {
            const QModelIndex index = model.index(row, 0, header);
            if (index.data().toString() == title) {
                return index;
            }
        }
    }
    return {};
}

// A click on the row of the song `title`, scrolled into view first, as a user opens it.
inline void clickRow(QTreeView& table, const QString& title) {
    const QModelIndex index = rowOf(table, title);
    ASSERT_TRUE(index.isValid()) << "no row " << title.toStdString();
    table.scrollTo(index);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(index).center());
}

}  // namespace app::test
