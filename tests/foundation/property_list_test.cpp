/*
 * Checks that property lists survive writing and reading in both the XML and the binary form, with
 * value and type intact, and that values or bytes without a valid form give an error and no crash.
 * Values go out through PropertyList::write and come back through read, readXml or readBinary.
 * BinaryPlistBuilder, the fuzz folder and altered copies of good files supply input that a writer
 * would not make, while libplist and Python's plistlib act as outside judges. sampleValues() is
 * shared by several tests, and a Python script checks some of its entries by name, so the two must
 * change together.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPoint>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <limits>

#include "foundation/detail/plist_binary_reader.h"
#include "foundation/keyed_archive.h"
#include "foundation/property_list.h"
#include "plist_builder.h"
#include "python_runner.h"

namespace {

using foundation::PlistUid;
using foundation::PropertyList;
using foundation::PropertyListFormat;

// The text names no zone, so it is first parsed as local time. Setting the spec afterwards keeps
// the clock reading and only relabels it: 18:30:05 stays 18:30:05, now in UTC, whatever the
// machine's zone.
QDateTime utc(const char* iso) {
    QDateTime date = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    date.setTimeSpec(Qt::UTC);
    return date;
}

// Integers are spelled as qint64 because the round trip compares type ids too, and that is the
// type the readers give back; a plain int would fail there. 256 is the first value that needs two
// bytes. The data is given with its length of 7, since it starts with a NUL.
QVariantMap sampleValues() {
    return {
        {"text",
         QStringLiteral("Autumn Leaves <&> \"quoted\" 'single' caf\u00e9 \u266D \U0001F3B7")},
        {"empty text", QString()},
        {"zero", qint64(0)},
        {"negative", qint64(-5)},
        {"byte edge", qint64(256)},
        {"large", std::numeric_limits<qint64>::max()},
        {"smallest", std::numeric_limits<qint64>::min()},
        {"real", 3.25},
        {"tiny real", -1.5e-300},
        {"yes", true},
        {"no", false},
        {"date", utc("2014-03-09T18:30:05")},
        {"before 2001", utc("1999-12-31T23:59:59")},
        {"data", QByteArray("\x00\x01\xFFmidi", 7)},
        {"empty data", QByteArray()},
        {"list", QVariantList{qint64(1), QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {"nested", QVariantMap{{"inner", QVariantMap{{"deep", QVariantList{true}}}}}},
    };
}

TEST(PropertyList, BothFormatsRoundTripEveryValueKind) {
    for (const PropertyListFormat format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
        SCOPED_TRACE(format == PropertyListFormat::Xml ? "xml" : "binary");
        const auto bytes = PropertyList::write(sampleValues(), format);
        ASSERT_TRUE(bytes.ok()) << bytes.error().detail.toStdString();
        EXPECT_EQ(PropertyList::looksBinary(*bytes), format == PropertyListFormat::Binary);
        // read() gets no hint of the format and has to tell it from the bytes.
        const auto back = PropertyList::read(*bytes);
        ASSERT_TRUE(back.ok()) << back.error().detail.toStdString();
        const QVariantMap map = back->toMap();
        const QVariantMap expected = sampleValues();
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_EQ(map.value(it.key()), it.value());
            // QVariant can call numbers of different types equal, so the type is compared on its
            // own.
            EXPECT_EQ(map.value(it.key()).typeId(), it.value().typeId());
        }
        // A lost key already fails above as an invalid value; the size catches keys that were
        // added.
        EXPECT_EQ(map.size(), expected.size());
    }
}

TEST(PropertyList, BinaryKeepsMillisecondsAndUids) {
    // The quarter second and the UID are tested with the binary form only.
    const QVariantList values{utc("2001-01-01T00:00:00.250"), QVariant::fromValue(PlistUid{7})};
    const auto bytes = PropertyList::write(values, PropertyListFormat::Binary);
    ASSERT_TRUE(bytes.ok());
    const auto back = PropertyList::readBinary(*bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->toList().at(0).toDateTime(), utc("2001-01-01T00:00:00.250"));
    EXPECT_EQ(back->toList().at(1).value<PlistUid>(), PlistUid{7});
}

TEST(PropertyList, BinaryDatesCountFromTheReferenceDate) {
    test::BinaryPlistBuilder builder;
    // A date object (0x33) of 86400.5 seconds as a big-endian double.
    const double seconds = 86400.5;
    // Copies the double's bits into an integer, so that bigEndian can put them in file order on
    // any machine. 86400.5 seconds are one day and a half second, which from the start of 2001
    // gives 2 January, 00:00:00.500.
    quint64 bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    builder.add(QByteArray(1, char(0x33)) + test::bigEndian(bits, 8));
    const auto value = PropertyList::readBinary(builder.build());
    ASSERT_TRUE(value.ok()) << value.error().detail.toStdString();
    EXPECT_EQ(value->toDateTime(), utc("2001-01-02T00:00:00.500"));
}

TEST(PropertyList, WritersRefuseValuesWithoutAForm) {
    struct Case {
        const char* name;
        QVariant value;
    };
    // One unsupported value is enough to refuse the whole tree, as the nested case shows: the
    // valid 1 beside it does not help. The unsigned case is refused because it does not fit the
    // qint64 that integers are read back as.
    const Case cases[] = {
        {"invalid", QVariant()},
        {"unknown type", QVariant(QPoint(1, 2))},
        {"text with NUL", QString(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"))},
        {"key with NUL", QVariantMap{{QString(QChar(u'\0')), 1}}},
        {"unsigned above qint64", QVariant(std::numeric_limits<quint64>::max())},
        {"nested invalid", QVariantList{1, QVariant()}},
        {"date too far", QVariant(utc("2100-01-01T00:00:00"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = PropertyList::write(c.value, PropertyListFormat::Binary);
        ASSERT_FALSE(bytes.ok());
        EXPECT_EQ(bytes.error().key, QStringLiteral("error.plist.unsupported"));
        // normalized() has to refuse the same values as the writer, so that neither accepts what
        // the other cannot handle.
        EXPECT_FALSE(PropertyList::normalized(c.value).ok());
    }
}

// XML 1.0 has no form for these, not even as a reference: libplist writes them as they
// are, and no XML reader takes the file back.
TEST(PropertyList, TheXmlFormRefusesTextXmlCannotHoldAndTheBinaryFormKeepsIt) {
    for (const QChar c : {QChar(0xFFFE), QChar(0xFFFF), QChar(0x01), QChar(0x0B), QChar(0x1F)}) {
        SCOPED_TRACE(int(c.unicode()));
        const QString bad = QStringLiteral("a") + c + QStringLiteral("b");
        EXPECT_FALSE(PropertyList::isXmlText(bad));
        // The code is printed as at least four hexadecimal digits in capitals, so 0x0B is expected
        // as U+000B.
        EXPECT_EQ(PropertyList::firstNonXmlCharacter(bad),
                  QStringLiteral("U+%1").arg(QString::number(c.unicode(), 16).toUpper(), 4,
                                             QLatin1Char('0')));
        // The bad text stands alone, inside a string list, as a key and beside a date, since each
        // of these is reached in a different way and none may let it through.
        const QVariant values[] = {
            bad,
            QVariantList{QStringList{"x", bad}},
            QVariantMap{{bad, 1}},
            // A date sends the whole tree down libplist's path.
            QVariantMap{{"date", utc("2020-01-01T00:00:00")}, {"text", bad}},
        };
        for (const QVariant& value : values) {
            const auto xml = PropertyList::write(value, PropertyListFormat::Xml);
            ASSERT_FALSE(xml.ok());
            EXPECT_EQ(xml.error().key, "error.plist.unsupported");
            EXPECT_TRUE(xml.error().detail.contains("which XML cannot hold"))
                << xml.error().detail.toStdString();
            const auto binary = PropertyList::write(value, PropertyListFormat::Binary);
            ASSERT_TRUE(binary.ok());
            // A bare string comes back as it was. The containers are compared in normalized form,
            // because the reader gives a general list for a QStringList and a qint64 for the plain
            // 1.
            EXPECT_EQ(*PropertyList::readBinary(*binary), value.typeId() == QMetaType::QString
                                                              ? value
                                                              : *PropertyList::normalized(value));
        }
    }
    // Tab, line feed, carriage return (read back as a line feed, as XML has it), the last
    // characters below the surrogates and above them, and pairs are text XML holds.
    const QString held = QStringLiteral("\t\n\r\uD7FF\uE000\uFFFD\U0001F3B7");
    EXPECT_TRUE(PropertyList::isXmlText(held));
    const auto xml = PropertyList::write(QVariantList{held}, PropertyListFormat::Xml);
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(PropertyList::readXml(*xml)->toList().value(0).toString(),
              QString(held).replace(u'\r', u'\n'));
    // A surrogate is text only as part of a pair, high half first. One alone is refused, and so
    // are two in the wrong order.
    EXPECT_FALSE(PropertyList::isXmlText(QString(QChar(0xD800))));
    EXPECT_FALSE(PropertyList::isXmlText(QString(QChar(0xDC00)) + QChar(0xD800)));
}

TEST(PropertyList, NormalizedGivesTheReadersTypes) {
    // Each entry starts as a type the readers do not give: the int must become qint64, the float a
    // double, the string list a general list, and the hash itself a map.
    const QVariantHash hash{{"n", 3}, {"f", 1.5f}, {"l", QStringList{"a"}}};
    const auto normal = PropertyList::normalized(hash);
    ASSERT_TRUE(normal.ok());
    ASSERT_EQ(normal->typeId(), QMetaType::QVariantMap);
    const QVariantMap map = normal->toMap();
    EXPECT_EQ(map.value("n").typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value("f").typeId(), QMetaType::Double);
    EXPECT_EQ(map.value("l"), QVariant(QVariantList{QStringLiteral("a")}));
}

QByteArray nestedXml(int depth) {
    QByteArray xml("<?xml version=\"1.0\"?><plist version=\"1.0\">");
    for (int i = 0; i < depth; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</array>";
    }
    return xml + "</plist>";
}

// Object i refers to object i + 1, and an empty array closes the chain. There are thus depth + 1
// arrays in all: a depth of 2 gives 0 to 1 to 2.
QByteArray nestedBinary(int depth) {
    test::BinaryPlistBuilder builder;
    for (int i = 0; i < depth; ++i) {
        builder.addArray({quint64(i + 1)});
    }
    builder.addArray({});
    return builder.build();
}

TEST(PropertyList, HostileInputGivesAnError) {
    // Object 0 refers to object 1 and object 1 back to 0, so a reader that simply follows
    // references would never end.
    test::BinaryPlistBuilder cycle;
    cycle.addArray({1});
    cycle.addArray({0});
    test::BinaryPlistBuilder outOfRange;
    outOfRange.addArray({5});
    test::BinaryPlistBuilder explosion;  // 64 levels, each referring to the next twice
    // The file has only 65 small objects, but following every reference would reach the last one
    // 2^64 times. The nesting alone is modest, so a reader needs more than a depth limit to refuse
    // this.
    for (int i = 0; i < 64; ++i) {
        explosion.addArray({quint64(i + 1), quint64(i + 1)});
    }
    explosion.addArray({});
    test::BinaryPlistBuilder keyless;  // a dictionary whose key is an array
    keyless.addDict({1}, {1});
    keyless.addArray({});
    test::BinaryPlistBuilder nulText;
    nulText.addAscii(QByteArray("a\0b", 3));
    test::BinaryPlistBuilder hugeCount;  // an array that claims 2^60 items in 30 bytes
    // The marker is written by hand, because addArray takes its count from a real list. AF says
    // that the count follows, and 13 starts the 8-byte integer that holds it. A reader must
    // compare the count with the file's size before it reserves room for it.
    hugeCount.add(QByteArray("\xAF\x13", 2) + test::bigEndian(quint64(1) << 60, 8));
    test::BinaryPlistBuilder widening;  // a thousand references to a thousand references
    // About 8,000 bytes would expand to a million items. There is no cycle and hardly any depth,
    // so only a bound on the total work or size catches it.
    widening.addArray(QList<quint64>(1000, 1));
    widening.addArray(QList<quint64>(1000, 2));
    widening.addAscii("shared");
    test::BinaryPlistBuilder cutInteger;  // 8 bytes announced, 2 there
    cutInteger.add(QByteArray("\x13\x00\x01", 3));
    test::BinaryPlistBuilder oddReal;
    oddReal.add(QByteArray("\x21\x00\x00\x00\x00", 5));
    test::BinaryPlistBuilder longUid;
    longUid.add(QByteArray(1, char(0x88)) + QByteArray(9, '\x01'));
    test::BinaryPlistBuilder badItem;  // the second item refers to no object
    badItem.addArray({1, 7});
    badItem.addAscii("x");
    // The last byte is the lowest one of the table offset. In this file of 75 bytes the table
    // starts at 19, and the change moves it to 127, past the end.
    QByteArray badTrailer = nestedBinary(2);
    badTrailer[badTrailer.size() - 1] = char(0x7F);

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The cases go through read(), so choosing the format is tested with them. The chains of
    // 100000 levels must come back as errors and not use up the stack. The text with a raw NUL has
    // its length spelled out, or it would end at the NUL.
    const Case cases[] = {
        {"empty", {}},
        {"signature only", "bplist00"},
        {"garbage", QByteArray(64, '\xAB')},
        {"not a plist", "<html><body>no</body></html>"},
        {"unclosed xml", "<?xml version=\"1.0\"?><plist><dict><key>a</key>"},
        {"xml too deep", nestedXml(100000)},
        {"binary too deep", nestedBinary(100000)},
        {"binary cycle", cycle.build()},
        {"reference to no object", outOfRange.build()},
        {"shared references explode", explosion.build()},
        {"top object out of range", outOfRange.build(9)},
        {"bad table offset", badTrailer},
        {"binary text with NUL", nulText.build()},
        {"a huge count in a small file", hugeCount.build()},
        {"shared references expand past the file's size", widening.build()},
        {"an integer cut by the offset table", cutInteger.build()},
        {"a real of three bytes", oddReal.build()},
        {"a UID of nine bytes", longUid.build()},
        {"an array's item out of range", badItem.build()},
        {"xml text with NUL", QByteArray("<plist><string>a\0b</string></plist>", 35)},
        {"xml NUL reference", "<plist><dict><key>&#x00;</key><true/></dict></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = PropertyList::read(c.bytes);
        EXPECT_FALSE(value.ok());
    }
    // Accepted or refused, as long as it does not crash.
    (void)PropertyList::read(keyless.build());
    // Moderate nesting must still be read. This also shows that the two helpers make valid files,
    // so that the deep cases fail for their depth and not for some other flaw.
    EXPECT_TRUE(PropertyList::read(nestedXml(100)).ok());
    EXPECT_TRUE(PropertyList::read(nestedBinary(100)).ok());
}

// The binary reader of our own against libplist's, the reader it replaced: what libplist
// read, it reads to the same value; on files a writer makes and on the fuzz findings.
TEST(PropertyList, TheBinaryReaderReadsWhatLibplistRead) {
    QList<QByteArray> files;
    QVariantList many;
    // More than 3000 objects are too many for references of one byte. The integers run from
    // -10000000 to 13749081 and so cross zero and need different widths, and the texts mix
    // characters inside and outside the basic plane.
    for (int i = 0; i < 3000; ++i) {
        many.append(QVariantMap{{"n", qint64(i) * 7919 - 10000000},
                                {"t", QStringLiteral("t\u00e9%1\U0001F3B7").arg(i)},
                                {"r", i * 0.25}});
    }
    for (const QVariant& value :
         {QVariant(sampleValues()), QVariant(many), QVariant(QVariantList{}),
          QVariant(QVariantMap{{"uid", QVariant::fromValue(PlistUid{70000})}})}) {
        const auto bytes = PropertyList::write(value, PropertyListFormat::Binary);
        ASSERT_TRUE(bytes.ok());
        files.append(*bytes);
    }
    test::BinaryPlistBuilder small;  // one-byte integers and a set
    // C2 is a set of two items, followed by references of 4 bytes to objects 1 and 2. Both
    // integers have their top bit set, so a signed and an unsigned reading differ, 255 against -1
    // for the first, and the two readers must choose alike.
    small.add(QByteArray("\xC2\x00\x00\x00\x01\x00\x00\x00\x02", 9));
    small.add(QByteArray("\x10\xFF", 2));
    small.add(QByteArray("\x11\x80\x00", 3));
    files.append(small.build());
    const QDir folder(QStringLiteral(ZORVI_TEST_DATA_DIR "/fuzz"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        files.append(file.readAll());
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const auto old = foundation::detail::readBinaryThroughLibplist(files.at(i));
        const auto ours = PropertyList::readBinary(files.at(i));
        // The demand goes one way: whatever libplist reads must be read here to the same value. A
        // file that libplist refuses is not judged.
        if (old.ok()) {
            ASSERT_TRUE(ours.ok()) << ours.error().detail.toStdString();
            EXPECT_EQ(*ours, *old);
        }
    }
}

TEST(PropertyList, EveryTruncationAndByteFlipOfABinaryFileIsSurvived) {
    const auto bytes = PropertyList::write(sampleValues(), PropertyListFormat::Binary);
    ASSERT_TRUE(bytes.ok());
    // Starts with no bytes at all and stops one short of the whole file. The results are dropped
    // on purpose, since a cut file may be refused or, in principle, read; the test is that each
    // call returns.
    for (qsizetype length = 0; length < bytes->size(); ++length) {
        (void)PropertyList::read(bytes->left(length));
    }
    for (qsizetype i = 0; i < bytes->size(); ++i) {
        // Flips the lowest bit, the highest bit and all bits of each byte in turn. This reaches
        // markers, counts, references, the offset table and the trailer. Each change is made to a
        // fresh copy, so there is only ever one damaged byte.
        for (const char flip : {'\x01', '\x80', '\xFF'}) {
            QByteArray changed = *bytes;
            changed[i] = static_cast<char>(changed[i] ^ flip);
            (void)PropertyList::read(changed);
        }
    }
    const auto xml = PropertyList::write(sampleValues(), PropertyListFormat::Xml);
    ASSERT_TRUE(xml.ok());
    for (qsizetype length = 0; length < xml->size(); length += 3) {
        (void)PropertyList::read(xml->left(length));
    }
}

TEST(PropertyList, PythonReadsOursAndWeReadPythons) {
    // Python itself checks the values: a failed assert ends the script with an error, and only ok
    // is looked at, since the script prints nothing.
    const QString check = QStringLiteral(
        "import plistlib, sys, datetime\n"
        "v = plistlib.loads(sys.stdin.buffer.read())\n"
        "assert v['text'].startswith('Autumn Leaves <&>'), v['text']\n"
        "assert v['smallest'] == -2**63 and v['large'] == 2**63 - 1\n"
        "assert v['date'] == datetime.datetime(2014, 3, 9, 18, 30, 5)\n"
        "assert v['data'] == b'\\x00\\x01\\xffmidi' and v['yes'] is True\n"
        "assert v['nested'] == {'inner': {'deep': [True]}}\n");
    for (const PropertyListFormat format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
        const auto bytes = PropertyList::write(sampleValues(), format);
        ASSERT_TRUE(bytes.ok());
        bool ok = false;
        test::runPython(check, *bytes, &ok);
        EXPECT_TRUE(ok);
    }
    const QString write = QStringLiteral(
        "import plistlib, sys, datetime\n"
        "v = {'title': 'Blue Bossa', 'tempo': 140, 'gain': 0.5, 'on': False,\n"
        "     'when': datetime.datetime(2001, 1, 1, 0, 0, 1), 'raw': b'\\x01',\n"
        "     'list': [1, 'a', {'k': -7}]}\n"
        "fmt = plistlib.FMT_BINARY if sys.argv[-1] == 'binary' else plistlib.FMT_XML\n"
        "sys.stdout.buffer.write(plistlib.dumps(v, fmt=fmt))\n");
    for (const char* format : {"xml", "binary"}) {
        SCOPED_TRACE(format);
        bool ok = false;
        const QByteArray bytes = test::runPython(write, {}, &ok, QString::fromLatin1(format));
        ASSERT_TRUE(ok);
        const auto value = PropertyList::read(bytes);
        ASSERT_TRUE(value.ok()) << value.error().detail.toStdString();
        const QVariantMap map = value->toMap();
        EXPECT_EQ(map.value("title"), QVariant(QStringLiteral("Blue Bossa")));
        // Python's 140 has no width of its own; it is expected here as the qint64 that the reader
        // gives for integers.
        EXPECT_EQ(map.value("tempo"), QVariant(qint64(140)));
        EXPECT_EQ(map.value("gain"), QVariant(0.5));
        EXPECT_EQ(map.value("on"), QVariant(false));
        EXPECT_EQ(map.value("when"), QVariant(utc("2001-01-01T00:00:01")));
        EXPECT_EQ(map.value("raw"), QVariant(QByteArray("\x01")));
        EXPECT_EQ(map.value("list").toList().at(2).toMap().value("k"), QVariant(qint64(-7)));
    }
}

}  // namespace

namespace {

// Inputs the fuzzer once found a fault with (tests/foundation/data/fuzz): each must read
// without a crash, and whatever reads (as a property list or a keyed archive) must
// write again.
TEST(PropertyList, FuzzFindingsStayFixed) {
    const QDir folder(QStringLiteral(ZORVI_TEST_DATA_DIR "/fuzz"));
    const QStringList names = folder.entryList(QDir::Files);
    // With a missing or empty folder the loop would run no round and the test would pass without
    // having read anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Every file goes through both readers whatever its form, since each of them must also
        // cope with bytes meant for the other.
        for (const auto& value : {PropertyList::readXml(bytes), PropertyList::readBinary(bytes)}) {
            if (value.ok()) {
                // The value is written in binary form because the XML form refuses some texts that
                // a binary file can hold, such as control characters.
                EXPECT_TRUE(PropertyList::write(*value, PropertyListFormat::Binary).ok());
            }
        }
        const auto decoded = foundation::KeyedArchive::decode(bytes);
        if (decoded.ok()) {
            // An archive is a second way to read the same bytes, with its own pair of calls: what
            // decode accepts, encode must be able to write.
            EXPECT_TRUE(foundation::KeyedArchive::encode(*decoded).ok());
        }
    }
}

}  // namespace
