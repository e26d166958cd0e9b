// The direct XML writer must give exactly the bytes libplist writes for the same value;
// libplist itself is the oracle here (binary form -> libplist's XML).
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QVariantHash>

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/property_list.h"

namespace {

using foundation::PropertyList;
using foundation::PropertyListFormat;

// The value reaches libplist through the binary form, so its XML is made from libplist's own tree
// and not by the writer under test. If the binary form refuses the value, the result is empty and
// the comparison with the direct bytes fails.
QByteArray libplistXml(const QVariant& value) {
    const auto binary = PropertyList::write(value, PropertyListFormat::Binary);
    if (!binary) {
        return {};
    }
    // Starts as null so that the pointer has a defined value even if the parse sets nothing.
    plist_t root = nullptr;
    plist_from_bin(binary->constData(), static_cast<uint32_t>(binary->size()), &root);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    // Copies the bytes, which is why libplist's buffer can be freed right after. The buffer comes
    // from C code and goes back through free, not delete.
    QByteArray bytes(xml, static_cast<qsizetype>(length));
    std::free(xml);  // NOLINT(cppcoreguidelines-no-malloc)
    plist_free(root);
    return bytes;
}

void expectSameAsLibplist(const QVariant& value) {
    const auto direct = PropertyList::write(value, PropertyListFormat::Xml);
    ASSERT_TRUE(direct.ok());
    EXPECT_EQ(*direct, libplistXml(value));
}

TEST(PlistXmlWriter, WritesLibplistsBytesForEveryKindItWrites) {
    // Numbers sit where their printed form can change: both ends of qint64, an unsigned value that
    // just fits, negative zero, large powers of ten and the smallest subnormal. The hash has no
    // order of its own, yet both sides must write its keys in the same one.
    const QVariant cases[] = {
        QString(),
        QStringLiteral("a<b>c&d\"e'f\tg\nh\r caf\u00e9 \u266D \U0001F3B7 &amp;"),
        qint64(0),
        std::numeric_limits<qint64>::min(),
        std::numeric_limits<qint64>::max(),
        -5,
        quint64(std::numeric_limits<qint64>::max()),
        true,
        false,
        0.0,
        -0.0,
        1.0,
        -2.5,
        0.1,
        1e16,
        1e17,
        1e300,
        -1.5e-300,
        std::numeric_limits<double>::denorm_min(),
        QVariantList{},
        QVariantMap{},
        QStringList{"x", "<y>"},
        QVariantList{QVariantList{QVariantList{}}, QVariantMap{{"k", QVariantMap{}}}},
        QVariantMap{{"<&>", 1}, {"", QString("")}, {"\u00e9", QVariantList{1.5, true}}},
        QVariantHash{{"one", 1}, {"two", QStringList{"a"}}},
    };
    for (const QVariant& value : cases) {
        SCOPED_TRACE(value.toString().toStdString());
        expectSameAsLibplist(value);
    }
}

// Random trees of strings, integers, reals and bools, as big libraries are made of.
QVariant randomValue(QRandomGenerator& random, int depth) {
    static const QString pieces[] = {"C^7",        "<",  ">",      "&",   " ",  "\u266D",
                                     "\U0001F3B7", "\t", "Autumn", "%20", "]]>"};
    // Below depth 4 all six kinds can come up. From there on only 0 to 3 are drawn, which are the
    // leaves, so the recursion ends with containers at most four deep.
    switch (random.bounded(depth > 3 ? 4 : 6)) {
        case 0: {
            QString text;
            for (int i = random.bounded(6); i > 0; --i) {
                text += pieces[random.bounded(int(std::size(pieces)))];
            }
            return text;
        }
        case 1:
            // All 64 bits are random, so negative numbers and very large ones are as likely as
            // others.
            return static_cast<qint64>(random.generate64());
        case 2: {
            double real = 0;
            // Random bits reach every size of real, subnormals too. Patterns that mean infinity or
            // NaN are drawn again, as this test wants only finite reals.
            do {
                const quint64 bits = random.generate64();
                std::memcpy(&real, &bits, sizeof real);
            } while (!std::isfinite(real));
            return real;
        }
        case 3:
            return random.bounded(2) == 1;
        case 4: {
            QVariantList list;
            for (int i = random.bounded(5); i > 0; --i) {
                list.append(randomValue(random, depth + 1));
            }
            return list;
        }
        default: {
            QVariantMap map;
            for (int i = random.bounded(5); i > 0; --i) {
                // Depth 9 forces a leaf, whose text becomes the key. Equal keys replace each
                // other, so the map can end up smaller than the number drawn.
                map.insert(randomValue(random, 9).toString(), randomValue(random, depth + 1));
            }
            return map;
        }
    }
}

TEST(PlistXmlWriter, RandomTreesMatchLibplist) {
    // A fixed seed makes a failing round come again on the next run.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 300; ++round) {
        expectSameAsLibplist(randomValue(random, 0));
    }
}

TEST(PlistXmlWriter, KindsLeftToLibplistStillWriteAndRefusalsStay) {
    // Dates and data anywhere in the tree send the whole value down libplist's path.
    const QVariantMap mixed{{"d", QByteArray("\x01\x02", 2)}, {"t", QString("x")}};
    expectSameAsLibplist(mixed);
    // Asks only that both formats decide alike on infinity, whichever way that is.
    EXPECT_EQ(
        PropertyList::write(std::numeric_limits<double>::infinity(), PropertyListFormat::Xml).ok(),
        PropertyList::write(std::numeric_limits<double>::infinity(), PropertyListFormat::Binary)
            .ok());
    // One NUL character makes a text of length 1, not an empty one, so it has to be refused and
    // not written as an empty string.
    const auto nul =
        PropertyList::write(QVariantMap{{"k", QString(QChar(u'\0'))}}, PropertyListFormat::Xml);
    ASSERT_FALSE(nul.ok());
    EXPECT_EQ(nul.error().key, "error.plist.unsupported");
    const auto huge = PropertyList::write(QVariantList{std::numeric_limits<quint64>::max()},
                                          PropertyListFormat::Xml);
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error().key, "error.plist.unsupported");
    // One list wrapped kMaxDepth + 2 times is kMaxDepth + 3 levels deep, clearly past the limit.
    QVariant deep = QVariantList{};
    for (int i = 0; i < PropertyList::kMaxDepth + 2; ++i) {
        deep = QVariantList{deep};
    }
    const auto tooDeep = PropertyList::write(deep, PropertyListFormat::Xml);
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_EQ(tooDeep.error().key, "error.plist.too_deep");
}

}  // namespace
