#include "library/song_link.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

#include "library/library_keys.h"
#include "library/per_song_settings.h"
#include "library/song_operations.h"
#include "model/catalogues.h"
#include "model/chart_lexer.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

namespace library::song_link {
namespace {

constexpr qsizetype kFieldCount = 10;
constexpr qsizetype kLegacyGroupSize = 6;

// An eleventh field that says the ten before it are escaped one by one ("=" and "%"),
// so that a field holding "=" can travel. It is written only for such records, so
// every other record stays as older readers expect; those ignore pieces past the
// tenth and show the escapes rather than lose the song.
constexpr QLatin1StringView kFieldsEscaped{"esc"};

QString escapedField(const QString& field) {
    QString escaped = field;
    escaped.replace(u'%', QLatin1StringView("%25"));
    escaped.replace(u'=', QLatin1StringView("%3D"));
    return escaped;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The value of the hexadecimal digit at `at`, -1 for any other character.
int hexDigitAt(QStringView text, qsizetype at) {
    const char16_t c = text.at(at).unicode();
    return c < 0x80 ? hexValue(static_cast<char>(c)) : -1;
}

QString settingOrDefault(const LibraryData& data, QLatin1StringView key, const QString& title,
                         const QString& playlist, const QString& fallback) {
    const std::optional<QString> value = settings::playerSetting(data, key, title, playlist);
    return value && !value->isEmpty() ? *value : fallback;
}

}  // namespace

QString escapedSongString(const LibraryData& data, const model::Song& song, const QString& playlist,
                          bool closingToken) {
    // The key lookup drops a stored key outside 0..11; that cleaning stays in this copy.
    LibraryData scratch = data;
    const std::optional<int> key = settings::transposition(scratch, song.title, playlist);
    const QStringList fields{
        song.title,
        song.composer.isNull() ? QStringLiteral("") : song.composer,
        song.composerLastName.isNull() ? QStringLiteral("") : song.composerLastName,
        song.style,
        song.keySignature,
        key ? QString::number(*key) : QStringLiteral(""),
        model::ZorviCoder::nascondi(song.chordProgression),
        settingOrDefault(data, keys::kPlayerStyle, song.title, playlist, QStringLiteral("")),
        settingOrDefault(data, keys::kPlayerTempo, song.title, playlist, QStringLiteral("0")),
        settingOrDefault(data, keys::kPlayerChoruses, song.title, playlist, QStringLiteral("0")),
    };
    const bool escapeFields = std::any_of(fields.cbegin(), fields.cend(),
                                          [](const QString& f) { return f.contains(u'='); });
    QString record;
    if (escapeFields) {
        QStringList escaped;
        for (const QString& field : fields) {
            escaped << escapedField(field);
        }
        record = escaped.join(u'=') + u'=' + kFieldsEscaped;
    } else {
        record = fields.join(u'=');
    }
    if (closingToken) {
        record += kClosingToken;
    }
    return model::escapedStringForURL(record);
}

std::optional<model::Song> songFromSongString(const QString& record) {
    model::Song song;
    song.composer = QStringLiteral("");
    QStringList pieces = record.split(u'=');
    if (pieces.size() > kFieldCount && pieces.at(kFieldCount) == kFieldsEscaped) {
        for (qsizetype i = 0; i < kFieldCount; ++i) {
            std::optional<QString> field = unescapedLinkText(pieces.at(i));
            if (!field) {
                return std::nullopt;
            }
            pieces[i] = *field;
        }
    }
    QString* const targets[kFieldCount] = {
        &song.title,        &song.composer,       &song.composerLastName, &song.style,
        &song.keySignature, &song.transposition,  &song.chordProgression, &song.playerStyle,
        &song.playerTempo,  &song.playerChoruses,
    };
    for (qsizetype i = 0; i < kFieldCount && i < pieces.size(); ++i) {
        if (!pieces.at(i).isEmpty()) {
            *targets[i] = pieces.at(i);
        }
    }
    if (!song.chordProgression.isNull()) {
        song.chordProgression = model::ZorviCoder::sbroglia(song.chordProgression);
    }
    if (song.title.isNull() || song.style.isNull() || song.keySignature.isNull() ||
        song.chordProgression.isNull()) {
        return std::nullopt;
    }
    return song;
}

std::optional<QString> songLink(const LibraryData& data, const QString& title,
                                const QString& playlist) {
    const auto found = data.songs.constFind(title);
    if (found == data.songs.cend()) {
        return std::nullopt;
    }
    return kScheme + escapedSongString(data, *found, playlist, false);
}

std::optional<QString> playlistLink(const LibraryData& data, const QString& name) {
    const std::optional<QStringList> titles = songs::playlistTitles(data, name);
    if (!titles) {
        return std::nullopt;
    }
    QString link = kScheme;
    for (const QString& title : *titles) {
        const auto found = data.songs.constFind(title);
        if (found != data.songs.cend()) {
            link += escapedSongString(data, *found, name, true);
        }
    }
    return link + model::escapedStringForURL(model::cleanedStringForURL(name));
}

bool endsInsideRecord(const QString& text) {
    const qsizetype lastToken = text.lastIndexOf(kClosingToken);
    if (lastToken < 0) {
        return isCutRecord(text);
    }
    // A record whose last field is empty ends in "=" before its closing token, which
    // leaves "=" at the head of the name piece; inside it, "=" means a record.
    QStringView name = QStringView(text).mid(lastToken + kClosingToken.size());
    while (name.startsWith(u'=')) {
        name = name.mid(1);
    }
    return name.contains(u'=');
}

bool isCutRecord(QStringView record) {
    const QList<QStringView> fields = record.split(u'=');
    if (fields.size() < kFieldCount || fields.last().isEmpty()) {
        return true;
    }
    // The marker of fields escaped one by one, cut inside its three letters.
    return fields.size() == kFieldCount + 1 && fields.last() != kFieldsEscaped &&
           kFieldsEscaped.startsWith(fields.last());
}

namespace {

// Whether a plain chart, the last field of an older one-song link, ends where no
// writer ends one: nothing at all; inside a token (a mark, an ending or a time
// signature without its characters, a staff text or a starred quality left open, a "/"
// without its bass, a quality that is no spelling but begins one: "7b" of "7b9"); or
// after a token that opens what follows it ("[", "{", a mark, a time signature, an
// ending, "(").
bool chartEndsInsideToken(QStringView chart) {
    if (chart.isEmpty()) {
        return true;
    }
    model::ChartLexer lexer(chart);
    model::ChartToken last;
    while (!lexer.atEnd()) {
        last = lexer.next();
    }
    if (!last.complete) {
        return true;
    }
    // What opens the bars after it: a section or repeat line, a mark, a time signature,
    // an ending, an alternate chord's "(". No chart ends there.
    using Kind = model::ChartTokenKind;
    const QChar first = chart.at(last.span.offset);
    if (last.kind == Kind::RehearsalMark || last.kind == Kind::TimeSignature ||
        last.kind == Kind::Ending || last.kind == Kind::AlternateOpen ||
        (last.kind == Kind::BarLine && (first == u'[' || first == u'{'))) {
        return true;
    }
    if (last.kind != Kind::Chord) {
        return false;
    }
    if (last.slash && !last.bass.present()) {
        return true;
    }
    if (last.customQuality || !last.quality.present()) {
        return false;
    }
    const QString quality = lexer.text(last.quality).toString();
    if (model::ChartLexer::isQualitySpelling(quality)) {
        return false;
    }
    const QStringList& spellings = model::chordQualitiesArray();
    return std::any_of(spellings.cbegin(), spellings.cend(),
                       [&](const QString& spelling) { return spelling.startsWith(quality); });
}

}  // namespace

bool isCutLegacyText(const QString& text) {
    const qsizetype fields = text.count(u'=') + 1;
    // A group short of its six fields; or whole groups, two or more, without the name
    // that closes every playlist link: the last chart was cut. One group alone ends in
    // its chart, which no mark closes: only a chart cut where no writer ends one tells.
    if (fields == kLegacyGroupSize) {
        return chartEndsInsideToken(QStringView(text).mid(text.lastIndexOf(u'=') + 1));
    }
    return fields < kLegacyGroupSize || fields % kLegacyGroupSize > 1 ||
           (fields % kLegacyGroupSize == 0 && fields / kLegacyGroupSize >= 2);
}

bool endsInsideEscape(QStringView text) {
    // A "%" with fewer than its two digits after it.
    const qsizetype percent = text.lastIndexOf(u'%');
    if (percent >= 0 && percent + 2 >= text.size()) {
        return true;
    }
    // A character of several UTF-8 bytes without its last ones. The escapes read at
    // the end, back over continuation bytes to the byte that opens the character.
    QByteArray tail;
    for (qsizetype at = text.size(); at >= 3 && tail.size() < 4 && text.at(at - 3) == u'%';
         at -= 3) {
        const int high = hexDigitAt(text, at - 2);
        const int low = hexDigitAt(text, at - 1);
        if (high < 0 || low < 0) {
            break;
        }
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        tail.prepend(char(byte));
        if ((byte & 0xC0) != 0x80) {
            const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return tail.size() < length;
        }
    }
    return false;
}

namespace {

// Whether the text after a scheme of `scheme` characters, dropped unseen as the
// importers drop it, was cut.
bool isCutAfterScheme(const QString& link, qsizetype scheme, bool legacy) {
    const QStringView escaped =
        link.size() > scheme ? QStringView(link).mid(scheme) : QStringView();
    if (endsInsideEscape(escaped)) {
        return true;
    }
    const std::optional<QString> text = unescapedLinkText(escaped);
    return text && (legacy ? isCutLegacyText(*text) : endsInsideRecord(*text));
}

}  // namespace

bool isCutCurrentLink(const QString& link) {
    return isCutAfterScheme(link, kScheme.size(), false);
}

bool isCutLegacyLink(const QString& link) {
    return isCutAfterScheme(link, kLegacyScheme.size(), true);
}

bool isCutLink(const QString& link) {
    return link.startsWith(kLegacyScheme) ? isCutLegacyLink(link) : isCutCurrentLink(link);
}

std::optional<QString> unescapedLinkText(QStringView text) {
    const QByteArray in = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '%') {
            bytes.append(in.at(i));
            continue;
        }
        const int high = i + 2 < in.size() ? hexValue(in.at(i + 1)) : -1;
        const int low = high >= 0 ? hexValue(in.at(i + 2)) : -1;
        if (low < 0) {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return decoded;
}

}  // namespace library::song_link
