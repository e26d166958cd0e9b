#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace app {

// Turns SIGTERM and SIGINT (a desktop session ends a program with SIGTERM) into a Qt
// signal on the main thread, through a self-pipe: the handler only writes the signal's
// number, so the saves run in the event loop and never inside the handler. One object
// at a time; it puts the previous handlers back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_installed; }

Q_SIGNALS:
    // SIGTERM or SIGINT arrived (its number); once per arrival.
    void terminationRequested(int signalNumber);

private:
    void readSignals();

    struct Saved;
    std::unique_ptr<Saved> m_saved;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_installed = false;
};

}  // namespace app
