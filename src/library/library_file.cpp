#include "library/library_file.h"

#include <array>
#include <cstring>
#include <mutex>
#include <optional>

#include "foundation/plist_variant_builder.h"
#include "foundation/plist_xml_reader.h"
#include "foundation/plist_xml_writer.h"
#include "library/library_keys.h"
#include "library/text_hash.h"
#include "model/zorvi_coder.h"

#include <unordered_map>
#include <vector>

namespace library::library_file {
namespace {

foundation::Error unreadable(const QString& detail) {
    return foundation::makeError(QStringLiteral("error.library.unreadable"), detail);
}

// Texts that many records hold alike (composers, styles, keys), made once and shared:
// a library of 10,000 songs names a few hundred composers and a few dozen styles.
class SharedTexts {
public:
    QString text(const QByteArray& utf8) {
        const auto found = m_texts.find(QByteArrayView(utf8));
        if (found != m_texts.end()) {
            return found->second;
        }
        QString text = QString::fromUtf8(utf8);
        // The key views the copy kept here, whose bytes never move.
        m_bytes.push_back(utf8);
        m_texts.emplace(QByteArrayView(m_bytes.back()), text);
        return text;
    }

private:
    std::vector<QByteArray> m_bytes;
    std::unordered_map<QByteArrayView, QString, TextHash> m_texts;
};

// Fills records from the reader's events: the root list, its dictionaries and their
// texts go straight into Record fields; anything else (a nested value, a record that
// is no dictionary) is built as a QVariant on the side.
class RecordReader final : public foundation::PlistXmlEvents {
public:
    RecordReader(const RecordSink& sink, Charts charts) : m_sink(sink), m_charts(charts) {}

    bool beginArray() override {
        if (m_nested) {
            return nest(m_nested->beginArray());
        }
        if (m_depth == 0) {
            m_depth = 1;
            return true;
        }
        startNested();
        return nest(m_nested->beginArray());
    }
    bool endArray() override {
        if (m_nested) {
            return unnest(m_nested->endArray());
        }
        m_depth = 0;  // the root list ends
        return true;
    }
    bool beginDict() override {
        if (m_nested) {
            return nest(m_nested->beginDict());
        }
        if (m_depth == 0) {
            m_notAList = true;
            return false;
        }
        if (m_depth == 1) {
            m_depth = 2;
            m_record = Record{};
            return true;
        }
        startNested();
        return nest(m_nested->beginDict());
    }
    bool endDict() override {
        if (m_nested) {
            return unnest(m_nested->endDict());
        }
        m_depth = 1;
        return m_sink(std::move(m_record));
    }
    bool key(const QString& key) override {
        if (m_nested) {
            return m_nested->key(key);
        }
        m_key = key;
        m_field = fieldNamed(key);
        return true;
    }
    // The record's own keys are known texts: compared as bytes, never converted.
    bool keyUtf8(const QByteArray& utf8) override {
        if (m_nested) {
            return m_nested->keyUtf8(utf8);
        }
        for (const Known& known : knownKeys()) {
            if (utf8.size() == known.latin1.size() &&
                std::memcmp(utf8.constData(), known.latin1.data(), size_t(utf8.size())) == 0) {
                m_key = *known.text;
                m_field = known.field;
                return true;
            }
        }
        m_key = QString::fromUtf8(utf8);
        m_field = nullptr;
        return true;
    }
    bool string(const QString& text) override {
        if (m_nested) {
            return m_nested->string(text);
        }
        if (m_depth == 2) {
            if (QString* field = fieldOf(m_field)) {
                *field = text.isNull() ? QStringLiteral("") : text;
                m_record.extras.remove(m_key);
            } else {
                m_record.extras.insert(m_key, text);
            }
            return true;
        }
        return place(QVariant(text));
    }
    bool stringUtf8(const QByteArray& utf8) override {
        if (m_nested || m_depth != 2) {
            return string(QString::fromUtf8(utf8));
        }
        if (QString* field = fieldOf(m_field)) {
            if (field == &m_record.chordProgression && m_charts == Charts::Skipped) {
                *field = QString();
            } else if (utf8.isEmpty()) {
                *field = QStringLiteral("");
            } else if (field == &m_record.title || field == &m_record.chordProgression) {
                *field = QString::fromUtf8(utf8);
            } else {
                *field = m_shared.text(utf8);
            }
            m_record.extras.remove(m_key);
            return true;
        }
        return string(QString::fromUtf8(utf8));
    }
    bool scalar(const QVariant& value) override {
        if (m_nested) {
            return m_nested->scalar(value);
        }
        return place(value);
    }

    bool notAList() const { return m_notAList; }

private:
    using Field = QString Record::*;
    struct Known {
        QLatin1StringView latin1;
        const QString* text;
        Field field;
    };
    // The record's own keys, in the order the writer puts them, each with its field.
    static const std::array<Known, 5>& knownKeys() {
        static const QString title(keys::kRecordTitle);
        static const QString composer(keys::kRecordComposer);
        static const QString style(keys::kRecordStyle);
        static const QString keySignature(keys::kRecordKeySignature);
        static const QString chordProgression(keys::kRecordChordProgression);
        static const std::array<Known, 5> known{{
            {keys::kRecordChordProgression, &chordProgression, &Record::chordProgression},
            {keys::kRecordComposer, &composer, &Record::composer},
            {keys::kRecordKeySignature, &keySignature, &Record::keySignature},
            {keys::kRecordStyle, &style, &Record::style},
            {keys::kRecordTitle, &title, &Record::title},
        }};
        return known;
    }

    static Field fieldNamed(const QString& key) {
        for (const Known& known : knownKeys()) {
            if (key == known.latin1) {
                return known.field;
            }
        }
        return nullptr;
    }

    QString* fieldOf(Field field) { return field != nullptr ? &(m_record.*field) : nullptr; }

    // A whole value at the depth it belongs to: a record that is no dictionary, or an
    // entry of a record that holds no text.
    bool place(QVariant value) {
        if (m_depth == 0) {
            m_notAList = true;
            return false;
        }
        if (m_depth == 1) {
            Record record;
            record.isDictionary = false;
            record.other = std::move(value);
            return m_sink(std::move(record));
        }
        if (QString* field = fieldOf(m_field)) {
            *field = QString();
        }
        m_record.extras.insert(m_key, std::move(value));
        return true;
    }

    void startNested() {
        m_nested.emplace();
        m_nesting = 0;
    }
    bool nest(bool keepGoing) {
        ++m_nesting;
        return keepGoing;
    }
    bool unnest(bool keepGoing) {
        if (--m_nesting > 0) {
            return keepGoing;
        }
        QVariant value = m_nested->take();
        m_nested.reset();
        return place(std::move(value));
    }

    const RecordSink& m_sink;
    const Charts m_charts;
    int m_depth = 0;  // 0 before the root list, 1 in it, 2 in a record
    Record m_record;
    QString m_key;
    Field m_field = nullptr;  // the field m_key names, if any
    std::optional<foundation::PlistVariantBuilder> m_nested;
    int m_nesting = 0;
    bool m_notAList = false;
    SharedTexts m_shared;
};

void insertWhenSet(QVariantMap& map, QLatin1StringView key, const QString& value) {
    if (!value.isNull()) {
        map.insert(QString(key), value);
    }
}

// Scrambling a chart costs more than finding it again, and most charts do not change
// between two saves. A chart is found by its text buffer: while an entry holds a chart,
// the song's chart shares that buffer until the song's chart changes (Qt's texts are
// copied on write), so the same buffer is the same chart, found without reading the
// text. Each save keeps the charts it wrote for the next one. (The load keeps none: the
// file's scrambled texts would stay in memory beside the charts for a save that a
// reading command never makes.)
class ScrambledCharts {
public:
    static ScrambledCharts& shared() {
        static ScrambledCharts instance;
        return instance;
    }

    // Runs one save's lookups under the cache's lock; finish() ends the save.
    template <typename F>
    auto save(F&& f) {
        const std::lock_guard lock(m_mutex);
        m_current.reserve(m_previous.size());
        auto result = f();
        m_previous = std::move(m_current);
        m_current = {};
        return result;
    }

    QString scrambled(const QString& chart) {
        const auto found = m_previous.constFind(chart.constData());
        const bool same = found != m_previous.cend() && found->chart.size() == chart.size();
        const QString text = same ? found->scrambled : model::ZorviCoder::nascondi(chart);
        m_current.insert(chart.constData(), {chart, text});
        return text;
    }

private:
    struct Entry {
        QString chart;  // holds the buffer, so no other text can take its address
        QString scrambled;
    };
    std::mutex m_mutex;
    QHash<const QChar*, Entry> m_previous;
    QHash<const QChar*, Entry> m_current;
};

}  // namespace

model::Song Record::song() const {
    if (!extras.isEmpty()) {
        return model::Song::fromDictionary(stored().toMap());
    }
    // What Song::fromDictionary makes of the five texts, without the map.
    model::Song song;
    song.title = title;
    song.composer = composer;
    song.style = style;
    song.keySignature = keySignature;
    if (!chordProgression.isNull()) {
        song.chordProgression = model::ZorviCoder::sbroglia(chordProgression);
    }
    return song;
}

QVariant Record::stored() const {
    if (!isDictionary) {
        return other;
    }
    QVariantMap map = extras;
    insertWhenSet(map, keys::kRecordTitle, title);
    insertWhenSet(map, keys::kRecordComposer, composer);
    insertWhenSet(map, keys::kRecordStyle, style);
    insertWhenSet(map, keys::kRecordKeySignature, keySignature);
    insertWhenSet(map, keys::kRecordChordProgression, chordProgression);
    return map;
}

foundation::Result<bool> decode(const QByteArray& bytes, const RecordSink& sink, Charts charts) {
    RecordReader reader(sink, charts);
    const foundation::Result<foundation::PlistReadEnd> end =
        foundation::readXmlPlist(bytes, reader);
    if (reader.notAList()) {
        return unreadable(QStringLiteral("the file holds no list of songs"));
    }
    if (!end) {
        return unreadable(end.error().detail);
    }
    return *end == foundation::PlistReadEnd::Finished;
}

foundation::Result<QList<Record>> decodeAll(const QByteArray& bytes, Charts charts) {
    QList<Record> records;
    // About 450 bytes a record in a real library.
    records.reserve(bytes.size() / 400 + 1);
    const foundation::Result<bool> read = decode(
        bytes,
        [&](Record&& record) {
            records.append(std::move(record));
            return true;
        },
        charts);
    if (!read) {
        return read.error();
    }
    return records;
}

foundation::Result<QByteArray> encode(const QHash<QString, model::Song>& songs,
                                      const QStringList& titles) {
    static const QString kTitle(keys::kRecordTitle);
    static const QString kComposer(keys::kRecordComposer);
    static const QString kStyle(keys::kRecordStyle);
    static const QString kKeySignature(keys::kRecordKeySignature);
    static const QString kChordProgression(keys::kRecordChordProgression);
    ScrambledCharts& cache = ScrambledCharts::shared();
    return cache.save([&]() -> foundation::Result<QByteArray> {
        foundation::PlistXmlWriter out(titles.size() * 512 + 1024);
        out.beginArray();
        const auto text = [&out](const QString& key, const QString& value) {
            if (!value.isNull()) {
                out.key(key);
                out.string(value);
            }
        };
        for (const QString& title : titles) {
            const auto song = songs.constFind(title);
            if (song == songs.cend() || song->title.isEmpty()) {
                continue;
            }
            // The keys in the order a dictionary's keys are written: sorted.
            out.beginDict();
            if (!song->chordProgression.isNull()) {
                text(kChordProgression, cache.scrambled(song->chordProgression));
            }
            text(kComposer, song->composer);
            text(kKeySignature, song->keySignature);
            text(kStyle, song->style);
            text(kTitle, song->title);
            out.endDict();
        }
        out.endArray();
        return std::move(out).finish();
    });
}

}  // namespace library::library_file
