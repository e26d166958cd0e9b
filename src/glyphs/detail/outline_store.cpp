/*
 * Loads glyph outlines from the embedded JSON files into one keyed store and answers lookups from
 * it. The first lookup loads every listed family: each file is walked glyph by glyph and set by
 * set, its path strings are parsed, and the results are stored under "family/name/set". After that
 * the store is only read, so the pointers handed out stay valid while the program runs.
 */
#include "glyphs/detail/outline_store.h"

#include "glyphs/detail/glyph_key.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace glyphs::detail {

namespace {

// The artwork every kit method needs, by family; the checker of missing artwork walks it.
struct Family {
    const char* name;
    QStringList glyphs;
};

// The family names here also decide which files are loaded, so a lookup in a family not listed
// finds nothing. The glyph names serve only the check for missing artwork; loading takes whatever
// the file holds.
const std::vector<Family>& expectedArtwork() {
    static const std::vector<Family> families = {
        {"roots", {"C", "D", "E", "F", "G", "A", "B", "Sharp", "Flat", "Slash", "Augmented"}},
        {"components", {"MinorDash",  "MinorM",  "First",   "Second", "Third", "Fourth",
                        "Fifth",      "Sixth",   "Seventh", "Eigth",  "Ninth", "Eleventh",
                        "Thirteenth", "SixNine", "Sharp",   "Flat",   "Major", "HalfDiminished",
                        "Dimished",   "Sus",     "Altered", "Add"}},
    };
    return families;
}

using Store = KeyedStore<Outline>;

// Must spell keys as GlyphKey does, so that reported names match those in the store.
QString key(const QString& family, const QString& name, bool handwritten) {
    return family + QLatin1Char('/') + name + QLatin1Char('/') +
           (handwritten ? QStringLiteral("hand") : QStringLiteral("standard"));
}

void loadFamily(Store& store, const char* family) {
    forEachGlyphSet(QString::fromLatin1(family), [&](const std::string& name, bool hand,
                                                     const QJsonValue& set) {
        const QJsonArray paths = set.toArray();
        // An undefined or empty set is not stored, which is what makes findOutline return null for
        // it.
        if (paths.isEmpty()) {
            return;
        }
        Outline outline;
        for (const QJsonValue& path : paths) {
            outline.paths.push_back(parsePathData(path.toString()));
        }
        store.insert_or_assign(GlyphKey(family, name, hand).str(), std::move(outline));
    });
}

const Store& store() {
    // Initialisation of a local static runs once even when several threads arrive together; the
    // others wait until the store is complete.
    static const Store loaded = [] {
        Store s;
        for (const Family& family : expectedArtwork()) {
            loadFamily(s, family.name);
        }
        return s;
    }();
    return loaded;
}

}  // namespace

const Outline* findOutline(const char* family, const char* name, bool handwritten) {
    const Store& s = store();
    // The store's transparent hash and comparison accept the view directly, so no string is built
    // for the lookup. The temporary key lives until the end of this statement, long enough for the
    // search.
    const auto it = s.find(GlyphKey(family, name, handwritten).view());
    return it == s.end() ? nullptr : &it->second;
}

QStringList missingArtwork() {
    QStringList missing;
    for (const Family& family : expectedArtwork()) {
        for (const QString& name : family.glyphs) {
            for (const bool hand : {false, true}) {
                // The standard dash and six-nine are drawn from fixed figures in code.
                if (!hand &&
                    (name == QLatin1String("MinorDash") || name == QLatin1String("SixNine"))) {
                    continue;
                }
                // Held in a variable because constData() points into it during the lookup.
                const QByteArray n = name.toLatin1();
                if (findOutline(family.name, n.constData(), hand) == nullptr) {
                    missing << key(QString::fromLatin1(family.name), name, hand);
                }
            }
        }
    }
    return missing;
}

gfx::Path parsePathData(const QString& text) {
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    gfx::Path path;
    qsizetype i = 0;
    // Takes the next token as a number. A missing or malformed one clears ok, which later good
    // numbers cannot set again, and the caller's loop then ends.
    auto number = [&](bool& ok) {
        if (i >= tokens.size()) {
            ok = false;
            return 0.0;
        }
        bool good = false;
        const double v = tokens[i++].toDouble(&good);
        ok = ok && good;
        return v;
    };
    bool ok = true;
    while (ok && i < tokens.size()) {
        const QString op = tokens[i++];
        if (op == QLatin1String("M") || op == QLatin1String("L")) {
            // Two separate declarations fix the reading order, x before y; as arguments of one
            // call the order would be unspecified.
            const double x = number(ok), y = number(ok);
            op == QLatin1String("M") ? path.moveTo({x, y}) : path.lineTo({x, y});
        } else if (op == QLatin1String("C")) {
            double v[6];
            for (double& d : v) {
                d = number(ok);
            }
            path.cubicTo({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
        } else if (op == QLatin1String("Z")) {
            path.close();
        } else {
            // Every segment needs its own letter, set apart by spaces: in "L 1 0 2 0" the second
            // "2" is read as a command and fails the whole text.
            ok = false;
        }
    }
    // A path that broke off halfway is dropped entirely rather than returned in part.
    return ok ? path : gfx::Path();
}

void forEachGlyphSet(const QString& file, const GlyphSetVisitor& visit) {
    QFile data(QStringLiteral(":/glyphs/%1.json").arg(file));
    if (!data.open(QIODevice::ReadOnly)) {
        return;
    }
    // Malformed JSON or a missing "glyphs" entry yields an empty object, so nothing is visited,
    // just as with a file that does not open.
    const QJsonObject glyphs =
        QJsonDocument::fromJson(data.readAll()).object()[QStringLiteral("glyphs")].toObject();
    for (auto it = glyphs.begin(); it != glyphs.end(); ++it) {
        const QJsonObject sets = it.value().toObject();
        const std::string name = it.key().toLatin1().toStdString();
        for (const bool hand : {false, true}) {
            visit(name, hand, sets[hand ? QStringLiteral("hand") : QStringLiteral("standard")]);
        }
    }
}

}  // namespace glyphs::detail
