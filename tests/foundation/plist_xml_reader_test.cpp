// The streaming XML reader against libplist's parser, the reader it replaced: on every
// document both accept they must give the same value.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/detail/libplist_xml.h"
#include "foundation/plist_variant_builder.h"
#include "foundation/plist_xml_reader.h"
#include "foundation/property_list.h"
#include "python_runner.h"

namespace {

using foundation::PlistReadEnd;
using foundation::PropertyList;

QByteArray document(const char* body) {
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n") +
           body + "\n</plist>\n";
}

void expectSameAsLibplist(const QByteArray& bytes) {
    const auto streamed = PropertyList::readXml(bytes);
    const auto old = foundation::detail::readXmlThroughLibplist(bytes);
    ASSERT_TRUE(old.ok()) << old.error().detail.toStdString();
    ASSERT_TRUE(streamed.ok()) << streamed.error().detail.toStdString();
    EXPECT_EQ(*streamed, *old);
}

TEST(PlistXmlReader, ReadsWhatLibplistReads) {
    const char* const bodies[] = {
        "<dict><key>text</key><string>Autumn Leaves &lt;&amp;&gt; &#233; &#x1F3B7; \"q\"</string>"
        "<key>empty</key><string></string><key>short</key><string/>"
        "<key>spaced</key><string>  two\n lines\t</string></dict>",
        "<array><integer>0</integer><integer>-5</integer><integer>9223372036854775807</integer>"
        "<integer>-9223372036854775808</integer><integer> 42 </integer></array>",
        "<array><real>0.0</real><real>-2.5</real><real>1e16</real><real>0.1</real>"
        "<real>3.3999999999999999</real></array>",
        "<array><true/><false/><date>2014-03-09T18:30:05Z</date>"
        "<date>1999-12-31T23:59:59Z</date></array>",
        "<array><data>AAH/bWlkaQ==</data><data>\n\tAAH/\n\tbWlkaQ==\n</data><data></data></array>",
        "<dict><key>a</key><array/><key>b</key><dict/><key>c</key><array><dict><key>d</key>"
        "<array><string>deep</string></array></dict></array></dict>",
        "<array><!-- a comment --><string><![CDATA[raw <text> & more]]></string>"
        "<?pi ignored?><string>after</string></array>",
        "<dict><key>same</key><string>first</string><key>same</key><string>last</string></dict>",
        "<string>only a text</string>",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        expectSameAsLibplist(document(body));
    }
}

TEST(PlistXmlReader, ReadsWhatPythonWrites) {
    const QString write = QStringLiteral(
        "import plistlib, sys, datetime\n"
        "v = {'title': 'Blue Bossa <&>', 'tempo': 140, 'gain': 0.5, 'on': False,\n"
        "     'when': datetime.datetime(2001, 1, 1, 0, 0, 1), 'raw': b'\\x01\\x02' * 40,\n"
        "     'list': [1, 'a', {'k': -7}, [], {}], 'uni': 'caf\\u00e9 \\U0001F3B7'}\n"
        "sys.stdout.buffer.write(plistlib.dumps(v, fmt=plistlib.FMT_XML))\n");
    bool ok = false;
    const QByteArray bytes = test::runPython(write, {}, &ok);
    ASSERT_TRUE(ok);
    expectSameAsLibplist(bytes);
}

TEST(PlistXmlReader, RefusesWhatIsNoPropertyList) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not xml", "just text"},
        {"unclosed", "<plist><dict><key>a</key>"},
        {"mismatched tags", "<plist><array></dict></plist>"},
        {"unknown element", document("<array><span>x</span></array>")},
        {"value without key", document("<dict><string>x</string></dict>")},
        {"key without value", document("<dict><key>a</key></dict>")},
        {"key in an array", document("<array><key>a</key></array>")},
        {"two keys", document("<dict><key>a</key><key>b</key><true/></dict>")},
        {"element in a text", document("<string>a<true/></string>")},
        {"text in true", document("<true>yes</true>")},
        {"two roots", document("<true/><false/>")},
        {"no value", document("")},
        {"raw NUL", QByteArray("<plist><string>a\0b</string></plist>", 35)},
        {"NUL reference", document("<string>a&#0;b</string>")},
        {"html", "<html><body>no</body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = PropertyList::readXml(c.bytes);
        ASSERT_FALSE(value.ok());
        EXPECT_EQ(value.error().key, "error.plist.malformed");
    }
}

TEST(PlistXmlReader, NestingIsBoundedAndNothingOutsideIsLoaded) {
    const auto nested = [](int depth) {
        QByteArray body;
        for (int i = 0; i < depth; ++i) {
            body += "<array>";
        }
        for (int i = 0; i < depth; ++i) {
            body += "</array>";
        }
        return document(body.constData());
    };
    EXPECT_TRUE(PropertyList::readXml(nested(PropertyList::kMaxDepth)).ok());
    const auto deep = PropertyList::readXml(nested(PropertyList::kMaxDepth + 1));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().key, "error.plist.too_deep");

    // An external entity is never fetched, and an internal one never expands.
    QTemporaryDir dir;
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SECRET");
    secret.close();
    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file://" +
        secret.fileName().toUtf8() +
        "\"><!ENTITY lol \"lollollol\">]><plist><string>&x;&lol;</string></plist>";
    const auto value = PropertyList::readXml(external);
    if (value.ok()) {
        EXPECT_FALSE(value->toString().contains("SECRET"));
        EXPECT_FALSE(value->toString().contains("lol"));
    }
}

// Counts events and stops at the n-th string.
class StopAtString final : public foundation::PlistXmlEvents {
public:
    explicit StopAtString(int n) : m_stopAt(n) {}
    bool beginArray() override { return true; }
    bool endArray() override { return true; }
    bool beginDict() override { return true; }
    bool endDict() override { return true; }
    bool key(const QString&) override { return true; }
    bool string(const QString&) override { return ++strings < m_stopAt; }
    bool scalar(const QVariant&) override { return true; }
    int strings = 0;

private:
    int m_stopAt;
};

TEST(PlistXmlReader, AConsumerStopsTheReadWhereItWants) {
    const QByteArray bytes =
        document("<array><string>a</string><string>b</string><string>c</string></array>");
    StopAtString stop(2);
    const auto end = foundation::readXmlPlist(bytes, stop);
    ASSERT_TRUE(end.ok());
    EXPECT_EQ(*end, PlistReadEnd::Stopped);
    EXPECT_EQ(stop.strings, 2);
    StopAtString all(10);
    EXPECT_EQ(*foundation::readXmlPlist(bytes, all), PlistReadEnd::Finished);
    EXPECT_EQ(all.strings, 3);
}

// The fuzzer's findings: wherever both readers accept one, they agree.
TEST(PlistXmlReader, AgreesWithLibplistOnTheFuzzFindings) {
    const QDir folder(QStringLiteral(ZORVI_TEST_DATA_DIR "/fuzz"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto streamed = PropertyList::readXml(bytes);
        const auto old = foundation::detail::readXmlThroughLibplist(bytes);
        if (streamed.ok() && old.ok()) {
            EXPECT_EQ(*streamed, *old);
        }
    }
}

}  // namespace

namespace {

// libxml2 once printed "encoding error" lines on the terminal for such a file.
TEST(PlistXmlReader, AnUndecodableDocumentIsRefusedQuietly) {
    const QByteArray bytes(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><string>\xff\xff\xff\xff</string>"
        "</plist>");
    ::testing::internal::CaptureStderr();
    const auto value = foundation::PropertyList::readXml(bytes);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(value.ok());
    EXPECT_EQ(printed, "");
}

}  // namespace
