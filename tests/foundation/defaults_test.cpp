/*
 * Tests the settings store against a real property list file. Values enter through the setters,
 * reach the disk with synchronize() and are mostly read back through a second Defaults on the same
 * path, which shows what was written and not just what is in memory. Other tests put damaged,
 * binary or unreadable contents at that path before a store opens it, or let two stores share it.
 * Log captures are started before the action whose message they must catch, and the failure hook
 * for durable writes is removed by the test that installs it.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>
#include <cerrno>

#include <limits>
#include <memory>
#include <vector>

#include "foundation/defaults.h"
#include "foundation/durable_file.h"
#include "foundation/file_lock.h"
#include "foundation/log.h"
#include "foundation/property_list.h"

namespace {

using foundation::DefaultRegistration;
using foundation::Defaults;

// The test library builds a new fixture for each test, so every test starts in an empty folder
// with no settings file; the folder is deleted with the fixture.
class DefaultsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(QStringLiteral("defaults.plist")); }
    // A file that is absent or cannot be opened gives empty bytes, the same as an empty file.
    QByteArray fileBytes() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces any earlier contents. The bytes are on disk on return, because the local QFile
    // closes as it goes out of scope, so a store opened next sees them.
    void writeFile(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives bare file names, which callers must join with the folder. The time or number after the
    // dash is left open by the pattern.
    QStringList asideFiles() const {
        return QDir(m_dir.path())
            .entryList({QStringLiteral("defaults.plist.corrupt-*")}, QDir::Files);
    }

    QTemporaryDir m_dir;
};

TEST_F(DefaultsTest, ValuesRoundTripThroughTheFile) {
    // A time in whole seconds, so no fraction can be lost on the way through the file.
    QDateTime when = QDateTime::fromString(QStringLiteral("2020-05-01T12:00:00Z"), Qt::ISODate);
    const QVariantMap values{
        {"ZVB_TEXT", QStringLiteral("Jazz Ballad")},
        {"ZVB_INT", 42},
        {"ZVB_REAL", 0.75},
        {"ZVB_BOOL", true},
        {"ZVB_DATE", when},
        {"ZVB_DATA", QByteArray("\x00\x02", 2)},
        {"PLAYLIST_NAMES", QStringList{"Gig", "Practice"}},
        {"ZVB_MAP", QVariantMap{{"Blue Bossa", QVariantMap{{"tempo", 140}}}}},
    };
    {
        // The inner scope ends this store before the file is read again, so the second one has
        // only the file to go by.
        Defaults defaults(path());
        for (auto it = values.begin(); it != values.end(); ++it) {
            ASSERT_TRUE(defaults.setObject(it.key(), it.value()).ok()) << it.key().toStdString();
        }
        ASSERT_TRUE(defaults.synchronize().ok());
    }
    EXPECT_TRUE(fileBytes().startsWith("<?xml"));
    const Defaults reread(path());
    EXPECT_EQ(reread.stringForKey("ZVB_TEXT"), QStringLiteral("Jazz Ballad"));
    EXPECT_EQ(reread.integerForKey("ZVB_INT"), 42);
    EXPECT_EQ(reread.doubleForKey("ZVB_REAL"), 0.75);
    EXPECT_TRUE(reread.boolForKey("ZVB_BOOL"));
    EXPECT_EQ(reread.dateForKey("ZVB_DATE"), when);
    // The length is given because the data begins with a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(reread.dataForKey("ZVB_DATA"), QByteArray("\x00\x02", 2));
    EXPECT_EQ(reread.stringArrayForKey("PLAYLIST_NAMES"), (QStringList{"Gig", "Practice"}));
    // The number went in as an int and comes back as a 64-bit integer, also inside nested maps.
    EXPECT_EQ(reread.dictionaryForKey("ZVB_MAP").value("Blue Bossa").toMap().value("tempo"),
              QVariant(qint64(140)));
    // The store adds no entries of its own to the file.
    EXPECT_EQ(reread.storedValues().size(), values.size());
}

TEST_F(DefaultsTest, RemoveAndUnsupportedValues) {
    Defaults defaults(path());
    defaults.setInteger("A", 1);
    defaults.removeObject("A");
    EXPECT_FALSE(defaults.hasStoredValue("A"));
    defaults.setInteger("B", 1);
    ASSERT_TRUE(defaults.setObject("B", QVariant()).ok());  // an invalid value removes
    EXPECT_FALSE(defaults.hasStoredValue("B"));
    // A QDir has no property list form. The refusal comes at once from the setter, so one bad
    // value cannot block a later save of the others.
    const auto refused = defaults.setObject("C", QVariant::fromValue(QDir()));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().key, QStringLiteral("error.plist.unsupported"));
    EXPECT_FALSE(defaults.hasStoredValue("C"));
}

// A text the XML file cannot hold once went in and made the whole file unreadable at
// the next start, every setting lost with it.
TEST_F(DefaultsTest, TextsTheFileCannotHoldAreRefusedAndTheFileStaysReadable) {
    {
        Defaults defaults(path());
        ASSERT_TRUE(defaults.setObject("KEPT", QStringLiteral("yes")).ok());
        // Two noncharacters and two control characters, none of which XML 1.0 can hold, not even
        // escaped.
        for (const QChar c : {QChar(0xFFFE), QChar(0xFFFF), QChar(0x01), QChar(0x1B)}) {
            const QString bad = QStringLiteral("a") + c;
            // The bad text stands alone, inside a list, and as a key two maps deep, so the check
            // has to go down through containers and look at keys as well as values.
            for (const QVariant& value : {QVariant(bad), QVariant(QStringList{"x", bad}),
                                          QVariant(QVariantMap{{"Gig", QVariantMap{{bad, 1}}}})}) {
                const auto refused = defaults.setObject("SEARCH", value);
                ASSERT_FALSE(refused.ok());
                EXPECT_EQ(refused.error().key, QStringLiteral("error.plist.unsupported"));
            }
            // The name of a setting becomes a key in the file, so it is held to the same rule.
            EXPECT_FALSE(defaults.setObject(bad, 1).ok());
        }
        // What XML holds goes in.
        ASSERT_TRUE(defaults.setObject("LINES", QStringLiteral("a\tb\nc")).ok());
        // After twelve refusals, four characters in three shapes, no part of any refused value may
        // remain.
        EXPECT_FALSE(defaults.hasStoredValue("SEARCH"));
        ASSERT_TRUE(defaults.synchronize().ok());
    }
    Defaults reread(path());
    EXPECT_EQ(reread.stringForKey("KEPT"), "yes");
    EXPECT_EQ(reread.stringForKey("LINES"), "a\tb\nc");
    // No file set aside means the store read its own file as a good one.
    EXPECT_TRUE(asideFiles().isEmpty());
}

// A binary settings file (written by another program) may hold texts an XML property
// list cannot: such a value is dropped as it is read, by name, and every later save
// succeeds (one U+FFFF value made every save fail, naming neither the key nor the file).
TEST_F(DefaultsTest, AValueTheFileCannotKeepIsDroppedAtReadingByName) {
    // One bad entry costs the whole list: LIST also holds "ok", yet it must be gone after reading.
    const QVariantMap stored{{"GOOD", QStringLiteral("kept")},
                             {"BAD", QString(QStringLiteral("a") + QChar(0xFFFF) + u'b')},
                             {"LIST", QStringList{"ok", QString(QChar(0xFFFE))}}};
    // The binary format is used because it can carry these characters, which the XML form cannot.
    const auto bytes =
        foundation::PropertyList::write(stored, foundation::PropertyListFormat::Binary);
    ASSERT_TRUE(bytes.ok());
    writeFile(*bytes);
    foundation::LogCapture capture;
    Defaults defaults(path());
    EXPECT_EQ(defaults.stringForKey("GOOD"), "kept");
    EXPECT_FALSE(defaults.hasStoredValue("BAD"));
    EXPECT_FALSE(defaults.hasStoredValue("LIST"));
    EXPECT_TRUE(capture.contains("BAD")) << capture.lines().join(u'\n').toStdString();
    EXPECT_TRUE(capture.contains(path())) << capture.lines().join(u'\n').toStdString();
    // A new value makes the following synchronize a real save, which would fail if a dropped value
    // were still held.
    ASSERT_TRUE(defaults.setObject("NEW", 1).ok());
    ASSERT_TRUE(defaults.synchronize().ok());
    Defaults reread(path());
    EXPECT_EQ(reread.stringForKey("GOOD"), "kept");
    EXPECT_EQ(reread.integerForKey("NEW"), 1);
    EXPECT_FALSE(reread.hasStoredValue("BAD"));
    EXPECT_TRUE(asideFiles().isEmpty()) << "the file is no damaged file";
}

TEST_F(DefaultsTest, ReadersFollowThePlatformsCoercionRules) {
    // One stored value and what each of the four typed readers must return for it.
    struct Case {
        const char* name;
        QVariant stored;  // invalid: nothing stored
        qint64 integer;
        bool boolean;
        double real;
        QString text;
    };
    // Integer reading of a text stops at the first character that does not fit: "3.7" gives 3 and
    // "1e3" gives 1, though the real reader gives 1000. Stored reals are cut towards zero, so -2.9
    // gives -2. Too large a text stops at the greatest 64-bit value. As booleans, YES, yes and
    // true count, as does a text whose number has a nonzero digit before any point: "007" is true
    // and "0.5" is false. Lists and data read as zero, false or empty text.
    const Case cases[] = {
        {"missing", QVariant(), 0, false, 0.0, ""},
        {"integer text", QStringLiteral("10"), 10, true, 10.0, "10"},
        {"blank and sign", QStringLiteral("  -12"), -12, true, -12.0, "  -12"},
        {"trailing letters", QStringLiteral("42abc"), 42, true, 42.0, "42abc"},
        {"real text", QStringLiteral("3.7"), 3, true, 3.7, "3.7"},
        {"exponent text", QStringLiteral("1e3"), 1, true, 1000.0, "1e3"},
        {"YES", QStringLiteral("YES"), 0, true, 0.0, "YES"},
        {"yes", QStringLiteral("yes"), 0, true, 0.0, "yes"},
        {"true", QStringLiteral("true"), 0, true, 0.0, "true"},
        {"one", QStringLiteral("1"), 1, true, 1.0, "1"},
        {"NO", QStringLiteral("NO"), 0, false, 0.0, "NO"},
        {"zero", QStringLiteral("0"), 0, false, 0.0, "0"},
        {"zeros then digit", QStringLiteral("007"), 7, true, 7.0, "007"},
        {"half", QStringLiteral("0.5"), 0, false, 0.5, "0.5"},
        {"words", QStringLiteral("false"), 0, false, 0.0, "false"},
        {"empty text", QString(), 0, false, 0.0, ""},
        {"huge text", QStringLiteral("99999999999999999999"), std::numeric_limits<qint64>::max(),
         true, 1e20, "99999999999999999999"},
        {"integer", qint64(140), 140, true, 140.0, "140"},
        {"negative integer", qint64(-3), -3, true, -3.0, "-3"},
        {"real", 2.9, 2, true, 2.9, "2.9"},
        {"negative real", -2.9, -2, true, -2.9, "-2.9"},
        {"bool true", true, 1, true, 1.0, "1"},
        {"bool false", false, 0, false, 0.0, "0"},
        {"list", QVariantList{1}, 0, false, 0.0, ""},
        {"data", QByteArray("1"), 0, false, 0.0, ""},
    };
    Defaults defaults(path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows reuse one key, each replacing the value before it. The invalid value of the
        // first row stores nothing and still reports success.
        ASSERT_TRUE(defaults.setObject("K", c.stored).ok());
        EXPECT_EQ(defaults.integerForKey("K"), c.integer);
        EXPECT_EQ(defaults.boolForKey("K"), c.boolean);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey("K"), c.real);
        EXPECT_EQ(defaults.stringForKey("K"), c.text);
    }
    // The container readers do not wrap a text into a list or map; they answer with an empty one.
    defaults.setString("K", "text");
    EXPECT_TRUE(defaults.arrayForKey("K").isEmpty());
    EXPECT_TRUE(defaults.dictionaryForKey("K").isEmpty());
    ASSERT_TRUE(defaults.setObject("K", QVariantList{"a", 1}).ok());
    EXPECT_EQ(defaults.arrayForKey("K").size(), 2);
    // One entry that is not a text empties the whole result; the reader does not return just the
    // texts.
    EXPECT_TRUE(defaults.stringArrayForKey("K").isEmpty());
}

TEST_F(DefaultsTest, RegisteredDefaultsAnswerAndBoundNumbers) {
    Defaults defaults(path());
    // Each entry is a key, its default and, for numbers, an optional lowest and highest value.
    defaults.registerDefaults({
        {"PLAYER_TEMPO", 120, 40, 300},
        {"MIXER_GAIN", 0.2, 0.0, 10.0},
        {"LOW_CPU_MODE", false},
        {"STYLE_NAME", QStringLiteral("Medium Swing")},
    });
    EXPECT_EQ(defaults.integerForKey("PLAYER_TEMPO"), 120);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("MIXER_GAIN"), 0.2);
    EXPECT_FALSE(defaults.boolForKey("LOW_CPU_MODE"));
    EXPECT_EQ(defaults.stringForKey("STYLE_NAME"), QStringLiteral("Medium Swing"));
    // Registering answers reads but stores nothing, so a default is still told apart from a
    // choice.
    EXPECT_FALSE(defaults.hasStoredValue("PLAYER_TEMPO"));
    // The full representation does include registered defaults, unlike the stored values.
    EXPECT_EQ(defaults.dictionaryRepresentation().value("PLAYER_TEMPO"), QVariant(120));

    // The setter takes the number without an error, and the reader answers with the upper limit.
    defaults.setInteger("PLAYER_TEMPO", 500);
    EXPECT_EQ(defaults.integerForKey("PLAYER_TEMPO"), 300);
    // The text is first read as the number 10 and then raised to the lower limit of 40.
    defaults.setString("PLAYER_TEMPO", "10");
    EXPECT_EQ(defaults.integerForKey("PLAYER_TEMPO"), 40);
    defaults.setInteger("PLAYER_TEMPO", 90);
    EXPECT_EQ(defaults.integerForKey("PLAYER_TEMPO"), 90);
    defaults.setDouble("MIXER_GAIN", -1.0);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("MIXER_GAIN"), 0.0);
    // Without a stored value the registered default shows again.
    defaults.removeObject("PLAYER_TEMPO");
    EXPECT_EQ(defaults.integerForKey("PLAYER_TEMPO"), 120);

    const auto registration = defaults.registration("PLAYER_TEMPO");
    ASSERT_TRUE(registration.has_value());
    EXPECT_EQ(registration->maximum, QVariant(300));
    EXPECT_FALSE(defaults.registration("NOT_REGISTERED").has_value());

    foundation::LogCapture capture;
    // A second registration of a key is reported in the log even though its limits are the same.
    defaults.registerDefaults({{"PLAYER_TEMPO", 100, 40, 300}});
    EXPECT_TRUE(capture.contains("PLAYER_TEMPO registered twice"));
}

// `zorvi defaults set PLAYER_FX nan` once made every audio export full-scale noise: a
// number setting holding NaN or an infinity reads as its default.
TEST_F(DefaultsTest, NotANumberOrAnInfinityTakesTheDefault) {
    Defaults defaults(path());
    // One real and one integer setting, since each has its own reader. Both defaults differ from
    // their limits, so a result that was merely clamped would show.
    defaults.registerDefaults({{QStringLiteral("PLAYER_FX"), -1000.0, -3000.0, 0.0},
                               {QStringLiteral("COUNT"), qint64(4), qint64(1), qint64(8)}});
    // The same values come as texts, one with blanks around it, and as true floating point
    // numbers.
    const QVariant stored[] = {QStringLiteral("nan"), QStringLiteral("inf"),
                               QStringLiteral(" -inf "), std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    for (const QVariant& value : stored) {
        SCOPED_TRACE(value.toString().toStdString());
        // The setter accepts the value; it is the readers that put the default in its place.
        ASSERT_TRUE(defaults.setObject(QStringLiteral("PLAYER_FX"), value).ok());
        // The untyped reader must answer with the default too. Infinity clamped to the limits
        // would give 0 and minus infinity -3000, not -1000.
        EXPECT_EQ(defaults.objectForKey(QStringLiteral("PLAYER_FX")), QVariant(-1000.0));
        EXPECT_EQ(defaults.doubleForKey(QStringLiteral("PLAYER_FX")), -1000.0);
        EXPECT_EQ(defaults.stringForKey(QStringLiteral("PLAYER_FX")), QStringLiteral("-1000"));
        ASSERT_TRUE(defaults.setObject(QStringLiteral("COUNT"), value).ok());
        // For the same reason infinity gives 4 here, not the upper limit of 8.
        EXPECT_EQ(defaults.integerForKey(QStringLiteral("COUNT")), 4);
    }
    // Finite values and texts of unregistered settings are what they are.
    (void)defaults.setObject(QStringLiteral("PLAYER_FX"), QStringLiteral("-250.5"));
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("PLAYER_FX")), -250.5);
    (void)defaults.setObject(QStringLiteral("NAME"), QStringLiteral("inf"));
    // With no registration there is no number type to hold the text to, so "inf" is an ordinary
    // name.
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("NAME")), QStringLiteral("inf"));
}

TEST_F(DefaultsTest, SynchronizeReplacesTheFileWholeAndLeavesNoTemporaries) {
    Defaults defaults(path());
    defaults.setString("A", "first");
    ASSERT_TRUE(defaults.synchronize().ok());
    // Kept to compare with what the hard link shows after the second save.
    const QByteArray first = fileBytes();
    // A hard link keeps the old file: an atomic write renames a new file over the name
    // instead of rewriting the old one in place.
    const QString link = m_dir.filePath(QStringLiteral("link.plist"));
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(link).constData()),
              0);
    defaults.setString("A", "second");
    ASSERT_TRUE(defaults.synchronize().ok());
    QFile old(link);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Writing in place would change the linked file as well, since both names would still lead to
    // the same data.
    EXPECT_EQ(old.readAll(), first);
    EXPECT_TRUE(fileBytes().contains("second"));
    // The two files are the settings file and the link. Hidden files are counted too, so a
    // leftover temporary with a leading dot is found.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A failed folder sync after the rename leaves the new file in place: the values are
// stored, so the store says the disk did not confirm it (not that it could not save),
// and the next synchronize has nothing left to write.
TEST_F(DefaultsTest, AnUnconfirmedWriteCountsAsWritten) {
    Defaults defaults(path());
    defaults.setInteger("PLAYER_TEMPO", 140);
    int writes = 0;
    // The hook returns the error number a step should fail with, or 0 to let it go on. Only the
    // folder sync fails, after the new file has its name. Each opening counts as one write
    // attempt.
    foundation::setDurableFailureHook([&](foundation::DurableStep step, const QString&) {
        writes += step == foundation::DurableStep::Open ? 1 : 0;
        return step == foundation::DurableStep::SyncFolder ? EIO : 0;
    });
    const foundation::Status synced = defaults.synchronize();
    ASSERT_FALSE(synced.ok());
    EXPECT_EQ(synced.error().key, "error.defaults.unconfirmed");
    // A separate store reads the value from disk, so the new file was in place despite the
    // reported error.
    EXPECT_TRUE(Defaults(path()).hasStoredValue("PLAYER_TEMPO"));
    // The hook still fails folder syncs, so this succeeds only if nothing is written again.
    EXPECT_TRUE(defaults.synchronize().ok());
    // The hook refers to the local counter and so must be removed before the counter goes out of
    // scope.
    foundation::setDurableFailureHook({});
    EXPECT_EQ(writes, 1);
}

TEST_F(DefaultsTest, CorruptFileIsMovedAsideAndLogged) {
    struct Case {
        const char* name;
        QByteArray contents;
    };
    // A well-formed property list with the wrong root: being readable is not enough, since
    // settings need a dictionary.
    const auto arrayRoot =
        foundation::PropertyList::write(QVariantList{1}, foundation::PropertyListFormat::Xml);
    ASSERT_TRUE(arrayRoot.ok());
    const Case cases[] = {
        {"garbage", "this is not a property list"},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>A</key>"},
        {"array root", *arrayRoot},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left, so the single file found below belongs to this row.
        for (const QString& aside : asideFiles()) {
            QFile::remove(m_dir.filePath(aside));
        }
        writeFile(c.contents);
        // The capture has to be in place before the store opens the damaged file.
        foundation::LogCapture capture;
        Defaults defaults(path());
        EXPECT_TRUE(defaults.storedValues().isEmpty());
        EXPECT_TRUE(capture.contains("corrupt defaults file moved aside"));
        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1);
        QFile kept(m_dir.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The damaged file is kept byte for byte, so its contents can still be recovered by hand.
        EXPECT_EQ(kept.readAll(), c.contents);
        // After the damage the store starts empty but works, and a save creates a new file under
        // the old name.
        defaults.setString("A", "fresh");
        EXPECT_TRUE(defaults.synchronize().ok());
        EXPECT_TRUE(fileBytes().contains("fresh"));
    }
}

TEST_F(DefaultsTest, FileThatCannotBeReadIsNeverWritten) {
    // A folder cannot be opened as a file by any user, whereas removed permissions would not stop
    // a test run as root.
    ASSERT_TRUE(QDir().mkpath(path()));  // a folder where the file should be
    foundation::LogCapture capture;
    Defaults defaults(path());
    // The setter works in memory, so the trouble with the path shows up at synchronize.
    defaults.setString("A", "x");
    const auto status = defaults.synchronize();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, QStringLiteral("error.defaults.unwritable"));
    EXPECT_TRUE(capture.contains("will not be written"));
}

TEST_F(DefaultsTest, ConcurrentReadersWritersAndSynchronize) {
    Defaults defaults(path());
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is copied because the loop goes on changing it. The store is shared by
        // reference and outlives the threads, which are waited for below.
        threads.emplace_back(QThread::create([&defaults, t] {
            for (int i = 0; i < 200; ++i) {
                const QString key = QStringLiteral("K%1").arg(t);
                // Each thread writes a key of its own, so its last value does not depend on the
                // order in which the threads run.
                defaults.setInteger(key, i);
                (void)defaults.integerForKey(key);
                // Saves at 0, 50, 100 and 150, so sixteen saves from four threads fall among the
                // other threads' reads and writes.
                if (i % 50 == 0) {
                    (void)defaults.synchronize();
                }
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads) {
        // A QThread must have finished before it is destroyed, and the final save must come after
        // the last write.
        thread->wait();
    }
    // The last save inside a thread comes at 150, so this one is needed to put 199 on disk.
    ASSERT_TRUE(defaults.synchronize().ok());
    const Defaults reread(path());
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(reread.integerForKey(QStringLiteral("K%1").arg(t)), 199);
    }
}

// Two programs on one settings file: each write used to put back the whole store as
// that program had read it, erasing the other's settings.
// While another program held the library's lock, the window froze for the lock's whole
// wait at each setting change. A store told to wait briefly goes on, asks to be written
// later, and its change lands once the lock is free.
TEST_F(DefaultsTest, AStoreThatWaitsBrieflyForABusyLockWritesItsChangeLater) {
    const QString lockFile = m_dir.filePath(QStringLiteral("UserSongs.lock"));
    // A second lock object on the same path stands in for the other program, within one process.
    foundation::FileLock other(lockFile);  // another program's hold on the library
    ASSERT_TRUE(other.acquire().ok());
    Defaults window(path());
    window.setFileLock(std::make_shared<foundation::FileLock>(lockFile));
    int retries = 0;
    // A wait of zero makes synchronize give up at once. The callback is the store's request to be
    // written later, and here it only counts.
    window.setLockWait(std::chrono::milliseconds(0), [&retries] { ++retries; });
    ASSERT_TRUE(window.setObject("NIGHT_MODE", true).ok());
    const foundation::Status busy = window.synchronize();
    ASSERT_FALSE(busy.ok());
    EXPECT_EQ(busy.error().key, "error.defaults.busy");
    // One busy attempt asks for one retry.
    EXPECT_EQ(retries, 1);
    // The store made here has no lock set and reads the file directly, which shows that nothing
    // was written past the held lock.
    EXPECT_FALSE(Defaults(path()).hasStoredValue("NIGHT_MODE"));
    EXPECT_TRUE(window.boolForKey("NIGHT_MODE"));  // kept, to be written

    other.release();
    ASSERT_TRUE(window.synchronize().ok());  // what the retry does
    EXPECT_TRUE(Defaults(path()).boolForKey("NIGHT_MODE"));
    // A save that succeeds asks for no further retry.
    EXPECT_EQ(retries, 1);
}

// Each save must merge only the keys its own store has changed into what the file holds by then.
TEST_F(DefaultsTest, TwoProgramsKeepEachOthersSettings) {
    // Both stores open before anything is saved, so neither has the other's values from its first
    // reading.
    Defaults app(path());
    Defaults command(path());
    ASSERT_TRUE(app.setObject("NIGHT_MODE", true).ok());
    ASSERT_TRUE(app.synchronize().ok());
    ASSERT_TRUE(command.setObject("PLAYER_TEMPO", 180).ok());
    ASSERT_TRUE(command.setObject("NIGHT_MODE", false).ok());  // the later choice wins
    ASSERT_TRUE(command.synchronize().ok());
    // This store last set NIGHT_MODE to true and has not seen the tempo. Writing its whole memory
    // back would undo the other's false and drop the 180; only COLORS may change.
    ASSERT_TRUE(app.setObject("COLORS", "blue").ok());
    ASSERT_TRUE(app.synchronize().ok());

    const Defaults reread(path());
    EXPECT_EQ(reread.integerForKey("PLAYER_TEMPO"), 180);
    EXPECT_FALSE(reread.boolForKey("NIGHT_MODE"));
    EXPECT_EQ(reread.stringForKey("COLORS"), "blue");

    // An idle store picks the other's writes up when asked.
    ASSERT_TRUE(command.setObject("PLAYER_TEMPO", 90).ok());
    ASSERT_TRUE(command.synchronize().ok());
    // The reload brings in the new tempo of 90 without a save, and the store's own COLORS must
    // still be there afterwards.
    app.reloadIfChanged();
    EXPECT_EQ(app.integerForKey("PLAYER_TEMPO"), 90);
    EXPECT_EQ(app.stringForKey("COLORS"), "blue");
}

}  // namespace
