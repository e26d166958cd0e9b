/*
 * Loads the notation outlines from one data file per family into a single keyed store, then looks
 * them up and fills them. The first lookup triggers the load of all families; after that the store
 * is constant, so the pointers handed out stay valid. Callers find an outline first and then fill
 * it, either stretched over a frame or as it stands in the current user space. The family table
 * drives both the loading and the check for missing artwork.
 */
#include "glyphs/notation_artwork.h"

#include "glyphs/detail/draw_outline.h"
#include "glyphs/detail/glyph_key.h"
#include "glyphs/detail/outline_store.h"

#include <QJsonArray>
#include <QJsonObject>

namespace glyphs::notation {

namespace {

// The glyph list serves the check for missing artwork; loading accepts whatever names the file
// holds. bothSets also steers the lookup, so a wrong value there changes which outline is drawn.
struct FamilyInfo {
    Family family;
    const char* file;
    QStringList glyphs;  // every glyph the kit draws from this family; ":hand": that set only
    bool bothSets;       // false: the glyphs have a standard set only
};

const std::vector<FamilyInfo>& families() {
    static const std::vector<FamilyInfo> all = {
        {Family::Symbols,
         "notation_symbols",
         {"single_repeat", "double_repeat", "no_chord", "repeat_bar_open", "repeat_bar_close"},
         true},
        {Family::Components,
         "notation_components",
         {"time_line", "ending_bracket", "ending_dot"},
         true},
        {Family::Editor,
         "notation_editor",
         {"size_normal", "size_small", "vertical_space_1", "vertical_space_2", "vertical_space_3",
          "end_symbol"},
         false},
        {Family::Rehearsal,
         "notation_rehearsal",
         {"rehearsal_A", "rehearsal_B", "rehearsal_C", "rehearsal_D", "rehearsal_V", "rehearsal_In",
          "hand_frame:hand"},
         true},
        {Family::Navigation, "notation_navigation", {"segno", "coda", "fermata"}, true},
    };
    return all;
}

using Store = detail::KeyedStore<NotationOutline>;

// A rule other than "evenodd", or none, leaves the default NonZero. Paths that parse to nothing
// are dropped, and the rest keep their file order, which is the drawing order.
NotationOutline parseSet(const QJsonObject& set) {
    NotationOutline outline;
    if (set[QStringLiteral("rule")].toString() == QLatin1String("evenodd")) {
        outline.rule = gfx::FillRule::EvenOdd;
    }
    for (const QJsonValue& path : set[QStringLiteral("paths")].toArray()) {
        gfx::Path parsed = detail::parsePathData(path.toString());
        if (!parsed.isEmpty()) {
            outline.paths.push_back(std::move(parsed));
        }
    }
    return outline;
}

// Sets that are not objects or have no usable path are not stored, so a lookup yields null instead
// of an empty outline. If a key comes up twice, the later set replaces the earlier one.
void loadFamily(Store& store, const FamilyInfo& info) {
    detail::forEachGlyphSet(QString::fromLatin1(info.file), [&](const std::string& name, bool hand,
                                                                const QJsonValue& set) {
        if (!set.isObject()) {
            return;
        }
        NotationOutline outline = parseSet(set.toObject());
        if (!outline.paths.empty()) {
            store.insert_or_assign(detail::GlyphKey(info.file, name, hand).str(),
                                   std::move(outline));
        }
    });
}

const Store& store() {
    static const Store loaded = [] {
        Store s;
        for (const FamilyInfo& info : families()) {
            loadFamily(s, info);
        }
        return s;
    }();
    return loaded;
}

// A family without a table entry falls back to the first one, Symbols, so a new enumerator needs
// its own row in families().
const FamilyInfo& info(Family family) {
    for (const FamilyInfo& f : families()) {
        if (f.family == family) {
            return f;
        }
    }
    return families().front();
}

// Turns fractions into frame points: in a frame with x 10 and width 20, an fx of 0.5 lands at 20.
// Control points are mapped like end points, which keeps curves exact because the mapping is
// affine.
gfx::Path mapped(const gfx::Path& source, const gfx::Rect& f) {
    gfx::Path path;
    for (const gfx::Path::Element& e : source.elements()) {
        const auto p = [&](int i) { return detail::framePoint(f, e.points[i].x, e.points[i].y); };
        switch (e.kind) {
            case gfx::Path::Kind::Move:
                path.moveTo(p(0));
                break;
            case gfx::Path::Kind::Line:
                path.lineTo(p(0));
                break;
            case gfx::Path::Kind::Cubic:
                path.cubicTo(p(0), p(1), p(2));
                break;
            case gfx::Path::Kind::Close:
                path.close();
                break;
        }
    }
    return path;
}

}  // namespace

// The hand-written request is dropped for families with a standard set only. For the others there
// is no fallback: a missing hand outline gives null even if the standard one exists. The key must
// be built from the same file, name and set as in loadFamily.
const NotationOutline* findNotationOutline(Family family, const char* name, bool handwritten) {
    const bool hand = handwritten && info(family).bothSets;
    const Store& s = store();
    const auto it = s.find(detail::GlyphKey(info(family).file, name, hand).view());
    return it == s.end() ? nullptr : &it->second;
}

QStringList missingNotationArtwork() {
    QStringList missing;
    for (const FamilyInfo& f : families()) {
        for (const QString& entry : f.glyphs) {
            // "hand_frame:hand" loses its five-character suffix and is checked in the hand set
            // alone, "segno" is checked in both sets, and "end_symbol" in the standard set alone.
            const bool handOnly = entry.endsWith(QLatin1String(":hand"));
            const QString name = handOnly ? entry.chopped(5) : entry;
            for (const bool hand : {false, true}) {
                if ((hand && !f.bothSets) || (!hand && handOnly)) {
                    continue;
                }
                // Kept in a named variable because constData() points into it and must outlive the
                // lookup.
                const QByteArray n = name.toLatin1();
                if (findNotationOutline(f.family, n.constData(), hand) == nullptr) {
                    missing << QStringLiteral("%1/%2/%3")
                                   .arg(QLatin1String(f.file), name,
                                        hand ? QStringLiteral("hand") : QStringLiteral("standard"));
                }
            }
        }
    }
    return missing;
}

// The paths are filled one by one, so the fill rule applies within a path and not across
// overlapping ones.
void fillFrameOutline(gfx::Canvas& canvas, const gfx::Rect& frame, const NotationOutline& outline,
                      const gfx::Color& color) {
    if (!frame.isFinite()) {
        return;
    }
    const gfx::Rect f = frame.standardized();
    for (const gfx::Path& source : outline.paths) {
        const gfx::Path path = mapped(source, f);
        canvas.setFillColor(color);
        canvas.fillPath(path, outline.rule);
    }
}

// Points are used unmapped, so the caller must already have set a transform that fits the
// component's canvas.
void fillCanvasOutline(gfx::Canvas& canvas, const NotationOutline& outline,
                       const gfx::Color& color) {
    for (const gfx::Path& path : outline.paths) {
        canvas.setFillColor(color);
        canvas.fillPath(path, outline.rule);
    }
}

}  // namespace glyphs::notation
