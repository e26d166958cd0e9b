/*
 * Tests KeyedArchive in both directions and checks the bytes in between on their own, through
 * PropertyList and through Python's plistlib. The helpers at the top feed two kinds of test: song
 * and songFile make values to encode, while uid and archiveOf lay out an object table by hand, so
 * that tests can decode shapes the encoder is not asked to write. In such a table the objects
 * refer to each other by index, and slot 0 is kept for "$null". Values that cannot be encoded must
 * give error.archive.unsupported, and bytes that cannot be decoded error.archive.malformed.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "foundation/keyed_archive.h"
#include "foundation/property_list.h"
#include "python_runner.h"

namespace {

using foundation::ArchivedObject;
using foundation::KeyedArchive;
using foundation::PlistUid;
using foundation::PropertyList;

// Wraps an index into "$objects" as a reference. The type matters: a plain integer in the same
// place is a number, which the "element not a UID" and "root is not a UID" cases expect to be
// refused.
QVariant uid(quint64 value) {
    return QVariant::fromValue(PlistUid{value});
}

// The fields mix the kinds of value a custom object can hold: filled text, a null QString, an
// empty one, an invalid QVariant for nil and an integer. Qt compares null and empty strings as
// equal, so the round trip accepts either form for timeSignature and playerStyle.
QVariant song(const QString& title) {
    return QVariant::fromValue(
        ArchivedObject{QStringLiteral("Song"),
                       {
                           {"title", title},
                           {"composer", QStringLiteral("Kenny Dorham")},
                           {"composerLastName", QStringLiteral("Dorham")},
                           {"style", QStringLiteral("Bossa Nova")},
                           {"keySignature", QStringLiteral("C-")},
                           {"timeSignature", QString()},
                           {"chordProgression", QStringLiteral("scrambled|text")},
                           {"transposition", QVariant()},
                           {"playerTempo", QStringLiteral("140")},
                           {"playerStyle", QStringLiteral("")},
                           {"playerChoruses", QStringLiteral("3")},
                           {"lastUpdated", qint64(0)},
                       }});
}

// The two songs differ only in their title, and the playlist repeats the dictionary's keys, so the
// same texts occur many times in one archive. The Python test looks these entries up by name, so
// changes here must be made in its script too.
QVariant songFile() {
    return QVariantMap{
        {"songDict", QVariantMap{{"Blue Bossa", song("Blue Bossa")}, {"Solar", song("Solar")}}},
        {"playlist", QVariantList{QStringLiteral("Blue Bossa"), QStringLiteral("Solar")}},
    };
}

// Places the objects in the table unchanged, so a caller's position in the list is the index that
// uid must name. The root defaults to slot 1, the first after "$null".
QByteArray archiveOf(const QVariantList& objects, const QVariant& root = uid(1)) {
    const QVariantMap top{
        {"$archiver", QStringLiteral("NSKeyedArchiver")},
        {"$version", qint64(100000)},
        {"$top", QVariantMap{{"root", root}}},
        {"$objects", objects},
    };
    // A failed write turns into empty bytes here rather than an error, which is why
    // HostileArchivesGiveAnError checks that its archives are not empty.
    return PropertyList::write(top, foundation::PropertyListFormat::Binary).valueOr({});
}

TEST(KeyedArchive, RoundTripsEveryValueKind) {
    // The 250 ms are there to show that fractions of a second survive. As seconds since 2001 this
    // moment is 416082605.25, which a double holds exactly, so the comparison needs no tolerance.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1394389805250, Qt::UTC);
    // 1 << 40 does not fit in 32 bits, so a narrowed integer would show. The byte array is given
    // its length of 2 because its first byte is zero and would otherwise end the literal.
    const QVariantMap values{
        {"song file", songFile()},
        {"numbers", QVariantList{qint64(-3), 2.5, true, false, qint64(1) << 40}},
        {"data", QByteArray("\x00\xFF", 2)},
        {"date", when},
        {"nil", QVariant()},
        {"empty", QVariantMap{{"list", QVariantList{}}, {"map", QVariantMap{}}}},
        {"shared text", QVariantList{QStringLiteral("same"), QStringLiteral("same")}},
    };
    for (auto it = values.begin(); it != values.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto archive = KeyedArchive::encode(it.value());
        // The streamed text is evaluated only when the assertion fails, so error() is not called
        // on a successful result.
        ASSERT_TRUE(archive.ok()) << archive.error().detail.toStdString();
        EXPECT_TRUE(PropertyList::looksBinary(*archive));
        const auto back = KeyedArchive::decode(*archive);
        ASSERT_TRUE(back.ok()) << back.error().detail.toStdString();
        EXPECT_EQ(*back, it.value());
    }
}

// Inspects the encoder's output as an ordinary property list, without KeyedArchive::decode. A
// mistake made alike in encode and decode would pass the round trip but show up here.
TEST(KeyedArchive, WritesThePlatformsShape) {
    const auto archive = KeyedArchive::encode(QVariantList{song("Solar"), QStringLiteral("x")});
    ASSERT_TRUE(archive.ok());
    const auto plist = PropertyList::read(*archive);
    ASSERT_TRUE(plist.ok());
    const QVariantMap top = plist->toMap();
    EXPECT_EQ(top.value("$archiver"), QVariant(QStringLiteral("NSKeyedArchiver")));
    EXPECT_EQ(top.value("$version"), QVariant(qint64(100000)));
    EXPECT_EQ(top.value("$top").toMap().value("root"), uid(1));
    const QVariantList objects = top.value("$objects").toList();
    // Must come before the at() calls below, which require an index inside the list.
    ASSERT_GE(objects.size(), 4);
    EXPECT_EQ(objects.at(0), QVariant(QStringLiteral("$null")));
    const QVariantMap root = objects.at(1).toMap();
    ASSERT_TRUE(root.contains("NS.objects"));
    // The class is found by following the root's own "$class" reference, so the test does not
    // depend on which slot the encoder puts it in.
    const QVariantMap rootClass =
        objects.at(static_cast<qsizetype>(root.value("$class").value<PlistUid>().value)).toMap();
    EXPECT_EQ(rootClass.value("$classname"), QVariant(QStringLiteral("NSArray")));
    // The list runs from the class itself up to NSObject; the Python script checks the same two
    // ends for each container or custom object it resolves.
    EXPECT_EQ(rootClass.value("$classes"),
              QVariant(QVariantList{QStringLiteral("NSArray"), QStringLiteral("NSObject")}));
}

// Each value lacks something the format needs: an object without a class name, a field called
// "$class" that would collide with the object's own class reference, a date with no time in it,
// and a bare reference, which means something only inside a table.
TEST(KeyedArchive, RefusesValuesWithoutAnArchivedForm) {
    const QVariant cases[] = {
        QVariant::fromValue(ArchivedObject{QString(), {}}),
        QVariant::fromValue(ArchivedObject{QStringLiteral("Song"), {{"$class", 1}}}),
        QVariant(QDateTime()),
        QVariant::fromValue(PlistUid{1}),
    };
    for (const QVariant& value : cases) {
        const auto archive = KeyedArchive::encode(value);
        ASSERT_FALSE(archive.ok());
        EXPECT_EQ(archive.error().key, QStringLiteral("error.archive.unsupported"));
    }
}

// Has an independent reader resolve the archive. The script's res function insists that what it is
// given is a UID, so even the integer lastUpdated must be stored as an object of its own rather
// than inline, and it maps UID 0 to None, which is how transposition has to arrive.
TEST(KeyedArchive, PythonPlistlibReadsOurArchive) {
    const auto archive = KeyedArchive::encode(songFile());
    ASSERT_TRUE(archive.ok());
    const QString script = QStringLiteral(R"(
import plistlib, sys
a = plistlib.loads(sys.stdin.buffer.read())
assert a['$archiver'] == 'NSKeyedArchiver' and a['$version'] == 100000, a
objs = a['$objects']
assert objs[0] == '$null'
def res(v):
    assert isinstance(v, plistlib.UID), v
    if v.data == 0:
        return None
    o = objs[v.data]
    if not isinstance(o, dict):
        return o
    cls = objs[o['$class'].data]
    name = cls['$classname']
    assert cls['$classes'][0] == name and cls['$classes'][-1] == 'NSObject'
    if name == 'NSArray':
        return [res(x) for x in o['NS.objects']]
    if name == 'NSDictionary':
        return dict(zip([res(k) for k in o['NS.keys']], [res(x) for x in o['NS.objects']]))
    fields = {k: res(x) for k, x in o.items() if k != '$class'}
    fields['$class'] = name
    return fields
root = res(a['$top']['root'])
assert root['playlist'] == ['Blue Bossa', 'Solar'], root
s = root['songDict']['Solar']
assert s['$class'] == 'Song' and s['title'] == 'Solar' and s['composer'] == 'Kenny Dorham'
assert s['transposition'] is None and s['playerTempo'] == '140' and s['lastUpdated'] == 0
print('ok')
)");
    bool ok = false;
    const QByteArray output = test::runPython(script, *archive, &ok);
    EXPECT_TRUE(ok);
    // "ok" is printed last, so it appears only if each assert before it held. trimmed() drops the
    // line ending that print adds.
    EXPECT_EQ(output.trimmed(), QByteArray("ok"));
}

// The root in slot 1 pairs keys 2 and 3 with objects 4 and 8. Slot 4 maps "Solar" (5) to the song
// in slot 9, and slot 8 is the playlist, whose one element is slot 5 again; the song's title is
// that same slot. When adding an entry, append it, since an insertion shifts the indexes after it.
TEST(KeyedArchive, DecodesAnArchivePythonWrites) {
    // The shape the platform's archiver writes, with mutable classes, a date, a shared
    // string and an inline integer field.
    const QString script = QStringLiteral(R"(
import plistlib, sys
U = plistlib.UID
objs = ['$null',
    {'NS.keys': [U(2), U(3)], 'NS.objects': [U(4), U(8)], '$class': U(7)},
    'songDict', 'playlist',
    {'NS.keys': [U(5)], 'NS.objects': [U(9)], '$class': U(7)},
    'Solar',
    {'$classname': 'NSArray', '$classes': ['NSArray', 'NSObject']},
    {'$classname': 'NSMutableDictionary', '$classes': ['NSMutableDictionary', 'NSDictionary', 'NSObject']},
    {'NS.objects': [U(5)], '$class': U(10)},
    {'title': U(5), 'composer': U(11), 'transposition': U(0), 'count': 3, 'added': U(13), '$class': U(12)},
    {'$classname': 'NSMutableArray', '$classes': ['NSMutableArray', 'NSArray', 'NSObject']},
    'Miles Davis',
    {'$classname': 'Song', '$classes': ['Song', 'NSObject']},
    {'NS.time': 1.5, '$class': U(14)},
    {'$classname': 'NSDate', '$classes': ['NSDate', 'NSObject']},
]
a = {'$archiver': 'NSKeyedArchiver', '$version': 100000, '$top': {'root': U(1)}, '$objects': objs}
sys.stdout.buffer.write(plistlib.dumps(a, fmt=plistlib.FMT_BINARY))
)");
    bool ok = false;
    const QByteArray archive = test::runPython(script, {}, &ok);
    ASSERT_TRUE(ok);
    const auto decoded = KeyedArchive::decode(archive);
    ASSERT_TRUE(decoded.ok()) << decoded.error().detail.toStdString();
    const QVariantMap root = decoded->toMap();
    EXPECT_EQ(root.value("playlist"), QVariant(QVariantList{QStringLiteral("Solar")}));
    const QVariant solar = root.value("songDict").toMap().value("Solar");
    // A class that is not one of the built-in containers or dates comes back as an ArchivedObject,
    // which keeps the class name beside the fields instead of becoming a plain map.
    ASSERT_EQ(solar.typeId(), qMetaTypeId<ArchivedObject>());
    const ArchivedObject object = solar.value<ArchivedObject>();
    EXPECT_EQ(object.className, QStringLiteral("Song"));
    EXPECT_EQ(object.fields.value("title"), QVariant(QStringLiteral("Solar")));
    EXPECT_EQ(object.fields.value("composer"), QVariant(QStringLiteral("Miles Davis")));
    // value() also returns an invalid QVariant for a missing key, so contains() is needed to show
    // that a nil field is kept.
    EXPECT_TRUE(object.fields.contains("transposition"));
    EXPECT_FALSE(object.fields.value("transposition").isValid());
    EXPECT_EQ(object.fields.value("count"), QVariant(qint64(3)));
    // NS.time counts seconds from 1 January 2001 UTC, which is 978307200 in Unix time. Adding 1.5
    // s gives 978307201500 ms.
    EXPECT_EQ(object.fields.value("added"),
              QVariant(QDateTime::fromMSecsSinceEpoch(978307201500, Qt::UTC)));
}

// Each archive breaks a rule of the format, from the bytes themselves to references, cycles and
// field types, and decode must report them all with the same key.
TEST(KeyedArchive, HostileArchivesGiveAnError) {
    const QVariant arrayClass = QVariantMap{{"$classname", QStringLiteral("NSArray")},
                                            {"$classes", QStringList{"NSArray", "NSObject"}}};
    // Has no "$classes" list. SharedObjectsDecodeOnce decodes arrays whose class lacks it too, so
    // its absence alone is not expected to cause a refusal there.
    const QVariant dictClass = QVariantMap{{"$classname", QStringLiteral("NSDictionary")}};
    struct Case {
        const char* name;
        QByteArray archive;
    };
    // Read the indexes by position: slot 0 is "$null", slot 1 the usual root and slot 2 mostly its
    // class. In the mutual cycle slot 1 holds slot 3, which holds slot 1 again. In "key not a
    // text" slot 3 is the integer 4, used as both key and value, so only the key's type is wrong.
    const Case cases[] = {
        {"root UID out of range", archiveOf({QStringLiteral("$null")}, uid(5))},
        {"element UID out of range",
         archiveOf({QStringLiteral("$null"),
                    QVariantMap{{"NS.objects", QVariantList{uid(9)}}, {"$class", uid(2)}},
                    arrayClass})},
        {"class UID out of range",
         archiveOf({QStringLiteral("$null"),
                    QVariantMap{{"NS.objects", QVariantList{}}, {"$class", uid(7)}}})},
        {"array containing itself",
         archiveOf({QStringLiteral("$null"),
                    QVariantMap{{"NS.objects", QVariantList{uid(1)}}, {"$class", uid(2)}},
                    arrayClass})},
        {"two arrays containing each other",
         archiveOf({QStringLiteral("$null"),
                    QVariantMap{{"NS.objects", QVariantList{uid(3)}}, {"$class", uid(2)}},
                    arrayClass,
                    QVariantMap{{"NS.objects", QVariantList{uid(1)}}, {"$class", uid(2)}}})},
        {"custom object holding itself",
         archiveOf({QStringLiteral("$null"), QVariantMap{{"next", uid(1)}, {"$class", uid(2)}},
                    QVariantMap{{"$classname", QStringLiteral("Song")}}})},
        {"NS.objects not an array",
         archiveOf({QStringLiteral("$null"),
                    QVariantMap{{"NS.objects", QStringLiteral("x")}, {"$class", uid(2)}},
                    arrayClass})},
        {"element not a UID",
         archiveOf({QStringLiteral("$null"),
                    QVariantMap{{"NS.objects", QVariantList{1}}, {"$class", uid(2)}}, arrayClass})},
        {"key not a text", archiveOf({QStringLiteral("$null"),
                                      QVariantMap{{"NS.keys", QVariantList{uid(3)}},
                                                  {"NS.objects", QVariantList{uid(3)}},
                                                  {"$class", uid(2)}},
                                      dictClass, qint64(4)})},
        {"keys and objects differ", archiveOf({QStringLiteral("$null"),
                                               QVariantMap{{"NS.keys", QVariantList{uid(3)}},
                                                           {"NS.objects", QVariantList{}},
                                                           {"$class", uid(2)}},
                                               dictClass, QStringLiteral("k")})},
        {"class is a text", archiveOf({QStringLiteral("$null"), QVariantMap{{"$class", uid(2)}},
                                       QStringLiteral("NSArray")})},
        {"no $class",
         archiveOf({QStringLiteral("$null"), QVariantMap{{"NS.objects", QVariantList{}}}})},
        {"object is a bare array", archiveOf({QStringLiteral("$null"), QVariantList{}})},
        {"object is a bare UID", archiveOf({QStringLiteral("$null"), uid(0)})},
        {"date time is a text",
         archiveOf({QStringLiteral("$null"),
                    QVariantMap{{"NS.time", QStringLiteral("now")}, {"$class", uid(2)}},
                    QVariantMap{{"$classname", QStringLiteral("NSDate")}}})},
        {"custom field is an inline list",
         archiveOf({QStringLiteral("$null"), QVariantMap{{"f", QVariantList{}}, {"$class", uid(2)}},
                    QVariantMap{{"$classname", QStringLiteral("Song")}}})},
        {"root is not a UID", archiveOf({QStringLiteral("$null"), QStringLiteral("x")}, qint64(1))},
        {"objects without $null", archiveOf({QStringLiteral("x")}, uid(0))},
        {"not an archive",
         PropertyList::write(QVariantMap{{"a", 1}}, foundation::PropertyListFormat::Binary)
             .valueOr({})},
        {"not a property list", QByteArray("NSKeyedArchiver")},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An archive that failed to build would be empty and be refused for that reason, hiding
        // that its case was never tried. Only the case named "empty" may have no bytes.
        ASSERT_FALSE(c.archive.isEmpty() && std::string(c.name) != "empty");
        const auto decoded = KeyedArchive::decode(c.archive);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().key, QStringLiteral("error.archive.malformed"));
    }
}

// A binary property list ends in a trailer that locates its other parts, so each shorter prefix,
// from no bytes to all but one, has to be refused.
TEST(KeyedArchive, TruncatedOrFlippedArchivesNeverCrash) {
    const auto archive = KeyedArchive::encode(songFile());
    ASSERT_TRUE(archive.ok());
    for (qsizetype length = 0; length < archive->size(); ++length) {
        EXPECT_FALSE(KeyedArchive::decode(archive->left(length)).ok()) << length;
    }
    for (qsizetype i = 0; i < archive->size(); ++i) {
        QByteArray changed = *archive;
        // XOR with a nonzero value always changes the byte. The result is ignored because some
        // changes, such as another letter in a title, can still leave a readable archive; the test
        // only needs decode to return.
        changed[i] = static_cast<char>(changed[i] ^ 0x5A);
        (void)KeyedArchive::decode(changed);
    }
}

TEST(KeyedArchive, SharedObjectsDecodeOnce) {
    // Each array refers to the next twice: 2^40 paths, 41 objects.
    QVariantList objects{QStringLiteral("$null")};
    const QVariant arrayClass = QVariantMap{{"$classname", QStringLiteral("NSArray")}};
    // Slots 1 to 40 are the arrays, 41 the leaf and 42 the class they share, so array 40 refers to
    // the leaf. Decoding finishes in reasonable time only if an object's result is reused when it
    // is referred to again.
    for (int i = 1; i <= 40; ++i) {
        objects.append(
            QVariantMap{{"NS.objects", QVariantList{uid(quint64(i + 1)), uid(quint64(i + 1))}},
                        {"$class", uid(42)}});
    }
    objects.append(QStringLiteral("leaf"));
    objects.append(arrayClass);
    const auto decoded = KeyedArchive::decode(archiveOf(objects));
    // Only success is checked, since walking the decoded value would itself follow all the paths.
    // It also shows that 40 levels of nesting are accepted.
    ASSERT_TRUE(decoded.ok()) << decoded.error().detail.toStdString();
}

}  // namespace

namespace {

// The references are all valid and there is no cycle, so depth is the only reason left to refuse
// this archive. Together with SharedObjectsDecodeOnce it places the accepted nesting somewhere
// from 40 up to below 5000 levels.
TEST(KeyedArchive, DeepChainIsRefusedNotRecursedInto) {
    QVariantList objects{QStringLiteral("$null")};
    const int depth = 5000;
    for (int i = 1; i <= depth; ++i) {
        // The last array is empty, which ends the chain; the class sits right after it, in slot
        // 5001.
        const QVariantList next = i < depth ? QVariantList{uid(quint64(i + 1))} : QVariantList{};
        objects.append(QVariantMap{{"NS.objects", next}, {"$class", uid(quint64(depth + 1))}});
    }
    objects.append(QVariantMap{{"$classname", QStringLiteral("NSArray")}});
    const auto decoded = KeyedArchive::decode(archiveOf(objects));
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().key, QStringLiteral("error.archive.malformed"));
}

}  // namespace
