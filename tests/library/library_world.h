/*
 * Gives the library tests a scratch folder in which a SongBook can be opened, saved and opened
 * again, as separate runs of the program would do. A test writes records or raw bytes to the
 * library file, stores defaults values, and then opens a book on them. Each book is handed the
 * world's current defaults store and a clock that reads the world's `now`, so the world must
 * outlive its books. reopenDefaults replaces that store, so a book for the next run is opened
 * after it. Retries happen only when a test fires the fake timer.
 */
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>

#include "foundation/defaults.h"
#include "foundation/property_list.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "support/qt_printers.h"

namespace library::testing {

// A retry timer that fires only when told to.
class FakeRetryTimer final : public RetryTimer {
public:
    // Each call replaces the interval and the callback and is counted, even while the timer is
    // active, so a test can tell a restart from a timer left running.
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override {
        m_interval = interval;
        m_tick = std::move(tick);
        m_active = true;
        ++m_starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    // One tick, as the event loop would give it.
    void fire() {
        // The timer stays active after a tick and can fire again until it is stopped. A stopped
        // one keeps its callback, so the active flag is what holds the tick back.
        if (m_active && m_tick) {
            m_tick();
        }
    }
    int starts() const { return m_starts; }
    std::chrono::milliseconds interval() const { return m_interval; }

private:
    std::function<void()> m_tick;
    std::chrono::milliseconds m_interval{0};
    std::atomic<bool> m_active = false;
    std::atomic<int> m_starts = 0;
};

// One song record of the library file.
inline QVariantMap record(const QString& title, const QString& composer = "Composer, Some",
                          const QString& style = "Medium Swing", const QString& key = "C",
                          const QString& chart = "[T44C^7   |F7   Z") {
    // A null argument leaves its key out, while an empty one stores an empty text: record("") has
    // a title key and record(QString()) has none.
    QVariantMap r;
    if (!title.isNull())
        r.insert("title", title);
    if (!composer.isNull())
        r.insert("composer", composer);
    if (!style.isNull())
        r.insert("style", style);
    if (!key.isNull())
        r.insert("keySignature", key);
    if (!chart.isNull())
        r.insert("chordProgression", chart);
    return r;
}

// A scratch home: its own documents folder, defaults store and library.
class LibraryWorld {
public:
    LibraryWorld() { reopenDefaults(); }

    QString documents() const { return m_dir.filePath("Documents"); }
    QString libraryFile() const { return QDir(documents()).filePath("UserSongs.plist"); }
    // Settings lies beside Documents, not inside it, so listings of the documents folder never
    // show the defaults file.
    QString defaultsFile() const { return m_dir.filePath("Settings/defaults.plist"); }
    foundation::Defaults& defaults() { return *m_defaults; }

    // As after a restart: the store read again from its file.
    void reopenDefaults() {
        // Reset first, so the old store is gone before the new one is built on the same file.
        // Assigning alone would build the new one while the old still existed.
        m_defaults.reset();
        m_defaults = std::make_unique<foundation::Defaults>(defaultsFile());
    }

    void writeLibraryBytes(const QByteArray& bytes) const {
        // The documents folder does not exist in a new world; a test that writes nothing starts
        // with no library file.
        QDir().mkpath(documents());
        QFile file(libraryFile());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    void writeLibraryFile(const QVariantList& records) const {
        writeLibraryBytes(
            *foundation::PropertyList::write(records, foundation::PropertyListFormat::Xml));
    }
    QVariantList readLibraryFile() const {
        QFile file(libraryFile());
        file.open(QIODevice::ReadOnly);
        const auto root = foundation::PropertyList::read(file.readAll());
        // A file that does not read gives an empty list, just as one without records does.
        return root ? root->toList() : QVariantList();
    }
    QByteArray bytesOf(const QString& path) const {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Stores a defaults value as a previous run would have left it.
    void store(const QString& key, const QVariant& value) {
        (void)m_defaults->setObject(key, value);
        (void)m_defaults->synchronize();
    }

    std::unique_ptr<SongBook> open(SongBook::Progress progress = {},
                                   library_file::Charts charts = library_file::Charts::Read) {
        SongBook::Options options;
        options.charts = charts;
        options.loadProgress = std::move(progress);
        // Reads `now` at each call, so changing it also moves the time for a book already open.
        // The fixed value makes dated file names predictable, such as the suffix 20261215-034000.
        options.clock = [this] { return now; };
        auto timer = std::make_unique<FakeRetryTimer>();
        // Taken before the move, which leaves `timer` null. The book's options own the timer from
        // then on, so use this pointer only while that book lives.
        timer_ = timer.get();
        options.retryTimer = std::move(timer);
        return std::make_unique<SongBook>(*m_defaults, documents(), std::move(options));
    }

    // The library's clock.
    QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(3, 40), Qt::UTC);
    FakeRetryTimer* timer_ = nullptr;  // the last opened library's retry timer

private:
    // Declared before the store and so destroyed after it: the store is gone before the folder is
    // removed.
    QTemporaryDir m_dir;
    std::unique_ptr<foundation::Defaults> m_defaults;
};

}  // namespace library::testing
