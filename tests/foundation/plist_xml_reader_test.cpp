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

// The body is a C string, so it ends at its first NUL. A case that needs a raw NUL inside has to
// build its bytes without this helper.
QByteArray document(const char* body) {
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n") +
           body + "\n</plist>\n";
}

// Both reads must succeed before the values are compared, since the last line dereferences both
// results. A failed ASSERT leaves only this helper, so a caller's loop still goes on to its next
// document.
void expectSameAsLibplist(const QByteArray& bytes) {
    const auto streamed = PropertyList::readXml(bytes);
    const auto old = foundation::detail::readXmlThroughLibplist(bytes);
    ASSERT_TRUE(old.ok()) << old.error().detail.toStdString();
    ASSERT_TRUE(streamed.ok()) << streamed.error().detail.toStdString();
    EXPECT_EQ(*streamed, *old);
}

TEST(PlistXmlReader, ReadsWhatLibplistReads) {
    // Each body aims at a place where two parsers can easily part: blanks kept in a string but
    // ignored around an integer, the two ends of the qint64 range, data with and without line
    // breaks, empty elements in long and short form, text split by comments or CDATA, and a key
    // that comes twice.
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
    // The 80 bytes under 'raw' become 108 base64 characters, which plistlib breaks over several
    // lines. The doubled backslashes leave the escapes for Python to resolve, not for C++.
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
    // Some of these are broken XML, others are well-formed XML that breaks the rules of a property
    // list, such as a value without a key. Both sorts must give the same error key. The raw NUL
    // case passes its length of 35, because without it the array would end at the NUL and test
    // only a cut document.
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
        // The error may be read only when there is no value, so the test stops here if a case is
        // accepted.
        ASSERT_FALSE(value.ok());
        EXPECT_EQ(value.error().key, "error.plist.malformed");
    }
}

TEST(PlistXmlReader, NestingIsBoundedAndNothingOutsideIsLoaded) {
    // Gives exactly depth arrays, one inside the other, with the innermost empty. That lets the
    // test hit the limit precisely: kMaxDepth levels are read and one more is refused.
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
    // Too much nesting has an error key of its own, apart from the "error.plist.malformed" that
    // broken documents get.
    EXPECT_EQ(deep.error().key, "error.plist.too_deep");

    // An external entity is never fetched, and an internal one never expands.
    QTemporaryDir dir;
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SECRET");
    // Closing writes the buffered text out, so the file really holds the word by the time the
    // reader could open it.
    secret.close();
    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file://" +
        secret.fileName().toUtf8() +
        "\"><!ENTITY lol \"lollollol\">]><plist><string>&x;&lol;</string></plist>";
    // Refusing the document and reading it without the entities are both allowed. Only a value
    // that contains the file's text or the internal entity's text fails.
    const auto value = PropertyList::readXml(external);
    if (value.ok()) {
        EXPECT_FALSE(value->toString().contains("SECRET"));
        EXPECT_FALSE(value->toString().contains("lol"));
    }
}

// Counts events and stops at the n-th string.
class StopAtString final : public foundation::PlistXmlEvents {
public:
    // The n-th string is counted from one, and it is itself counted before the read stops.
    explicit StopAtString(int n) : m_stopAt(n) {}
    bool beginArray() override { return true; }
    bool endArray() override { return true; }
    bool beginDict() override { return true; }
    bool endDict() override { return true; }
    bool key(const QString&) override { return true; }
    // Returning false is how a consumer asks for the stop. With a limit of 2 the first string
    // gives 1 < 2 and the read goes on, while the second gives 2 < 2 and ends it.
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
    // The third string must not arrive after the stop, or the count would be 3.
    EXPECT_EQ(stop.strings, 2);
    // A limit above the number of strings is never reached, so the same document is read to its
    // end and reported as Finished.
    StopAtString all(10);
    EXPECT_EQ(*foundation::readXmlPlist(bytes, all), PlistReadEnd::Finished);
    EXPECT_EQ(all.strings, 3);
}

// The fuzzer's findings: wherever both readers accept one, they agree.
TEST(PlistXmlReader, AgreesWithLibplistOnTheFuzzFindings) {
    const QDir folder(QStringLiteral(ZORVI_TEST_DATA_DIR "/fuzz"));
    // entryList gives bare file names, so each is joined to the folder again before it is opened.
    for (const QString& name : folder.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto streamed = PropertyList::readXml(bytes);
        const auto old = foundation::detail::readXmlThroughLibplist(bytes);
        // A file that either reader refuses puts no demand on the other; only two accepted values
        // are compared.
        if (streamed.ok() && old.ok()) {
            EXPECT_EQ(*streamed, *old);
        }
    }
}

}  // namespace

namespace {

// libxml2 once printed "encoding error" lines on the terminal for such a file.
TEST(PlistXmlReader, AnUndecodableDocumentIsRefusedQuietly) {
    // The declaration promises UTF-16 while the bytes are single-byte text with four FF bytes in
    // it, so the content cannot be decoded as declared.
    const QByteArray bytes(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><string>\xff\xff\xff\xff</string>"
        "</plist>");
    ::testing::internal::CaptureStderr();
    // The read has to stand between the start of the capture and the fetch of its text, because
    // fetching also ends the capture. The checks come after that, so a failure message is not
    // swallowed.
    const auto value = foundation::PropertyList::readXml(bytes);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(value.ok());
    EXPECT_EQ(printed, "");
}

}  // namespace

namespace {

// Writes every event down, so two reads can be compared whole.
class Trace final : public foundation::PlistXmlEvents {
public:
    bool beginArray() override { return note("["); }
    bool endArray() override { return note("]"); }
    bool beginDict() override { return note("{"); }
    bool endDict() override { return note("}"); }
    bool key(const QString& key) override { return note("k" + textOf(key)); }
    bool string(const QString& text) override { return note("s" + textOf(text)); }
    bool scalar(const QVariant& value) override {
        // The type name goes in beside the text, because an integer and a real can print alike and
        // would otherwise pass as the same event. Both places are filled by one arg call, so a
        // percent sign in the value is not taken for a place to fill.
        return note(QStringLiteral("v%1:%2").arg(value.typeName(), value.toString()));
    }
    QStringList events;

private:
    // QString compares a null text and an empty one as equal. Writing them differently makes the
    // test notice when one reader gives null where the other gives an empty text.
    static QString textOf(const QString& text) {
        return text.isNull() ? QStringLiteral("(null)") : QStringLiteral("'%1'").arg(text);
    }
    // Returns true so that an event can end with it and the read goes on; a Trace never asks for a
    // stop.
    bool note(const QString& event) {
        events.append(event);
        return true;
    }
};

// Puts a result into one line of text. For an error both key and detail are included, so two reads
// that fail must also fail with the same message.
QString outcome(const foundation::Result<PlistReadEnd>& end) {
    if (!end) {
        return end.error().key + ": " + end.error().detail;
    }
    return *end == PlistReadEnd::Finished ? QStringLiteral("finished") : QStringLiteral("stopped");
}

// The plain-form scanner and libxml2 give the same events and the same outcome.
void expectSameBothWays(const QByteArray& bytes) {
    Trace plain;
    Trace libxml2;
    const auto fast = foundation::readXmlPlist(bytes, plain);
    const auto slow = foundation::detail::readXmlPlistThroughLibxml2(bytes, libxml2);
    EXPECT_EQ(outcome(fast).toStdString(), outcome(slow).toStdString());
    if (fast.ok() && slow.ok()) {
        EXPECT_EQ(plain.events, libxml2.events);
    }
}

// The same opening lines as in document(), for cases that need their own plist tag, or none at
// all.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

TEST(PlistXmlReader, ThePlainScannerReadsAsLibxml2Does) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool plain;  // whether the scanner takes it
    };
    const QByteArray h(kHeader);
    // The flag speaks of the form of the bytes, not of their validity. A dictionary with a value
    // but no key is plain and yet no property list, so the scanner has to find that error itself
    // and report it as libxml2's path does. When the scanner learns a new form, the flag of its
    // case here has to change with it.
    const Case cases[] = {
        {"texts and references",
         document("<dict><key>t</key><string>A &lt;&amp;&gt; &quot;&apos; &#233;&#x1F3B7;&#13;"
                  " caf\xc3\xa9 \xf0\x9f\x8e\xb7 ] ]] ></string><key>e</key><string/>"
                  "<key>f</key><string></string><key>\xe2\x80\xa8</key><string>\t\n</string>"
                  "</dict>"),
         true},
        {"scalars",
         document("<array><integer> 7 </integer><real>2.5</real><true/><false />"
                  "<date>2014-03-09T18:30:05Z</date><data>AAH/</data></array>"),
         true},
        {"attributes and blanks in tags",
         h + "<plist version = '1.0'  other=\"x&amp;y\" ><array ><string >a</string\n></array>"
             "</plist >\n\n",
         true},
        {"no document type", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist><true/></plist>",
         true},
        {"root without plist", h + "<string>bare</string>", true},
        {"plist-level errors in the plain form", document("<dict><string>x</string></dict>"), true},
        {"unknown element", document("<array><span>x</span></array>"), true},
        {"element in a text", document("<string>a<true/></string>"), true},
        {"two roots", document("<true/><false/>"), true},
        {"no value", h + "<plist></plist>", true},
        {"deep",
         document(QByteArray("<array>").repeated(520) + QByteArray("</array>").repeated(520)),
         true},
        // Outside the plain form: libxml2 decides, the same way for both.
        {"carriage returns", document("<string>a\r\nb\rc</string>"), false},
        {"comment", document("<array><!-- c --><true/></array>"), false},
        {"CDATA", document("<string><![CDATA[<raw> & ]]></string>"), false},
        {"processing instruction", document("<array><?pi x?><true/></array>"), false},
        {"another entity", document("<string>&nbsp;</string>"), false},
        {"NUL reference", document("<string>a&#0;b</string>"), false},
        {"control reference", document("<string>&#1;</string>"), false},
        {"raw control", document("<string>a\x01</string>"), false},
        {"cdata end in text", document("<string>a]]>b</string>"), false},
        {"overlong UTF-8", document("<string>\xc0\x80</string>"), false},
        {"surrogate UTF-8", document("<string>\xed\xa0\x80</string>"), false},
        {"past U+10FFFF", document("<string>\xf4\x90\x80\x80</string>"), false},
        {"U+FFFE", document("<string>\xef\xbf\xbe</string>"), false},
        {"cut UTF-8", document("<string>\xe2\x80</string>"), false},
        {"namespace prefix", document("<x:string xmlns:x=\"u\">a</x:string>"), false},
        {"undeclared prefix", document("<x:string>a</x:string>"), false},
        {"mismatched tags", document("<array></dict>"), false},
        {"unclosed", h + "<plist><array>", false},
        {"text after the root", document("<true/>") + "tail", false},
        {"text before the root", h + "x<plist><true/></plist>", false},
        {"duplicate attribute", h + "<plist a=\"1\" a=\"2\"><true/></plist>", false},
        {"attributes run together", h + "<plist a=\"1\"b=\"2\"><true/></plist>", false},
        {"attribute without quotes", h + "<plist a=1><true/></plist>", false},
        {"less-than in an attribute", h + "<plist a=\"<\"><true/></plist>", false},
        {"blank after the less-than", h + "< plist><true/></plist>", false},
        {"byte order mark", "\xef\xbb\xbf" + document("<true/>"), false},
        {"other declaration", "<?xml version=\"1.0\"?><plist><true/></plist>", false},
        {"other document type",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE plist>"
         "<plist><true/></plist>",
         false},
        {"internal subset",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE plist "
         "[<!ENTITY a \"b\">]><plist><string>&a;</string></plist>",
         false},
        {"unterminated reference", document("<string>&amp</string>"), false},
        {"long reference", document("<string>&#00000065;</string>"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked apart from the results, because a document the scanner passes on is read by
        // libxml2 on both sides. Without this line a scanner that took nothing would still pass
        // the comparison below.
        EXPECT_EQ(foundation::detail::isPlainXmlPlist(c.bytes), c.plain);
        expectSameBothWays(c.bytes);
    }
}

TEST(PlistXmlReader, ThePlainScannerReadsWhatTheWritersWrite) {
    // Brings together what a writer escapes or wraps: markup characters, a tab, 60 bytes of data,
    // nested containers, and characters of two, three and four bytes in UTF-8.
    const QString write = QStringLiteral(
        "import plistlib, sys\n"
        "v = {'title': 'Blue Bossa <&>\\t', 'n': [1, -2, 0.5, True, b'\\x00\\xff' * 30],\n"
        "     'deep': [[{'a': {}}]], 'uni': 'caf\\u00e9 \\U0001F3B7 \\u2028'}\n"
        "sys.stdout.buffer.write(plistlib.dumps(v, fmt=plistlib.FMT_XML))\n");
    bool ok = false;
    const QByteArray python = test::runPython(write, {}, &ok);
    ASSERT_TRUE(ok);
    // Output of plistlib has to stay within the plain form, or such files would leave the
    // scanner's path without any difference in the values.
    EXPECT_TRUE(foundation::detail::isPlainXmlPlist(python));
    expectSameBothWays(python);

    QVariantMap map{{"title", "Autumn <Leaves> & \"more\""}, {"list", QVariantList{1, 2.5, true}}};
    // The writer under test elsewhere supplies the input here, so a change to its header or
    // escapes that leaves the plain form shows up in this test.
    const auto ours = PropertyList::write(map, foundation::PropertyListFormat::Xml);
    ASSERT_TRUE(ours.ok());
    EXPECT_TRUE(foundation::detail::isPlainXmlPlist(*ours));
    expectSameBothWays(*ours);

    // Every prefix of a document: cut anywhere, both ways refuse it alike.
    for (qsizetype n = 1; n < ours->size(); n += 7) {
        SCOPED_TRACE(n);
        expectSameBothWays(ours->left(n));
    }
}

TEST(PlistXmlReader, ThePlainScannerAgreesOnTheFuzzFindings) {
    const QDir folder(QStringLiteral(ZORVI_TEST_DATA_DIR "/fuzz"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // No file has to be readable here. A refused one still counts, since the error's key and
        // detail must agree.
        expectSameBothWays(file.readAll());
    }
}

}  // namespace
