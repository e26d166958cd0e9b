#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractItemView;

namespace app {

// The start-up measurement: with ZORVI_EXIT_AFTER_FIRST_LIST=1 the program prints how
// long it took from the process's start to the first frame in which the song list is
// drawn with rows, then quits. Without the variable it does nothing at all.
class FirstListProbe : public QObject {
    Q_OBJECT

public:
    // Times from here too (the top of main), beside the process's start.
    FirstListProbe();

    static bool isRequested();

    // Watches the list's rows once they stand; `done` is called once, after the frame
    // with rows has been drawn (the quit, in the program).
    void watch(QAbstractItemView& list, std::function<void()> done);

    // Milliseconds since the process started (the kernel's start time, in its 10 ms
    // ticks); none where /proc is not readable.
    static std::optional<double> millisecondsSinceProcessStart();

    // The line the program prints, e.g.
    // "first list drawn: 241.0 ms after the process started, 229.4 ms after main".
    static QString report(std::optional<double> sinceProcess, double sinceMain);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    QElapsedTimer m_sinceMain;
    QPointer<QAbstractItemView> m_list;
    std::function<void()> m_done;
    bool m_finished = false;
};

}  // namespace app
