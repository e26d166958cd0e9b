/*
 * Carries signal numbers from the handler to the event loop: onTerminationSignal() writes one
 * byte, the notifier wakes readSignals(), and that emits once per byte. The descriptors are
 * process-wide because a signal handler receives no object, and a non-negative one marks the pair
 * as taken. The constructor opens the pair before installing the handlers; the destructor restores
 * the old handlers before closing it.
 */
#include "app/termination_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "foundation/log.h"

namespace app {
namespace {

constexpr int kWatched[] = {SIGTERM, SIGINT};

// The pipe's two ends; the write end is the only thing the handler touches.
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int signalNumber) {
    // write() may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to quit: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = savedErrno;
}

}  // namespace

struct TerminationSignals::Saved {
    struct sigaction actions[std::size(kWatched)] = {};
};

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent), m_saved(std::make_unique<Saved>()) {
    // A second object leaves here with m_installed false, so its destructor touches neither the
    // first one's handlers nor its descriptors.
    if (g_pipe[0] >= 0) {
        foundation::log("termination signals already watched");
        return;
    }
    // Non-blocking matters at both ends: the handler cannot stall on a full buffer, and the loop
    // in readSignals() ends once the buffer is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        foundation::log("termination signals not watched: no socket pair");
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        ::sigaction(kWatched[i], &action, &m_saved->actions[i]);
    }
    m_installed = true;
}

TerminationSignals::~TerminationSignals() {
    if (!m_installed) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        ::sigaction(kWatched[i], &m_saved->actions[i], nullptr);
    }
    // The notifier goes first, so that Qt is not left watching a closed descriptor.
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readSignals() {
    unsigned char numbers[16];
    ssize_t count = 0;
    while ((count = ::read(g_pipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            Q_EMIT terminationRequested(numbers[i]);
        }
    }
}

}  // namespace app
