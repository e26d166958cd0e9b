/*
 * Logs each canvas call as an entry and prints the log as text lines that tests can compare. The
 * drawing and state hooks go through append(), which stamps the entry with the current state and
 * save depth, and then fill in the fields their kind uses. lines() later picks the fields to print
 * by kind, with numbers cut to a fixed form so that tiny rounding noise does not show.
 */
#include "gfx/recording_canvas.h"

#include <cmath>

namespace gfx {

namespace {

// Prints five decimals and strips what is not needed: 0.5 goes from "0.50000" to "0.5", and 100
// from "100.00000" through "100." to "100". The zeros before the point survive because the loop
// stops at the point.
QString number(double v) {
    if (std::isnan(v)) {
        return QStringLiteral("nan");
    }
    QString text = QString::number(v, 'f', 5);
    while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    // A tiny negative value such as -0.000001 rounds to "-0.00000" and is stripped to "-0";
    // without this step it would differ from a true zero in a comparison.
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    return text;
}

QString numbers(const std::vector<double>& values) {
    QStringList parts;
    for (double v : values) {
        parts << number(v);
    }
    return parts.join(QLatin1Char(' '));
}

// The first word of each printed line. Expected test output contains these words, so changing one
// changes every comparison that uses it. There is no default case, and "?" is left for a value
// outside the enum.
const char* kindName(RecordingCanvas::Kind kind) {
    switch (kind) {
        case RecordingCanvas::Kind::Save:
            return "save";
        case RecordingCanvas::Kind::Restore:
            return "restore";
        case RecordingCanvas::Kind::Translate:
            return "translate";
        case RecordingCanvas::Kind::Scale:
            return "scale";
        case RecordingCanvas::Kind::Clip:
            return "clip";
        case RecordingCanvas::Kind::FillColor:
            return "color";
        case RecordingCanvas::Kind::StrokeColor:
            return "strokecolor";
        case RecordingCanvas::Kind::Blend:
            return "blend";
        case RecordingCanvas::Kind::Shadow:
            return "shadow";
        case RecordingCanvas::Kind::Alpha:
            return "alpha";
        case RecordingCanvas::Kind::Gradient:
            return "gradient";
        case RecordingCanvas::Kind::BeginLayer:
            return "beginlayer";
        case RecordingCanvas::Kind::EndLayer:
            return "endlayer";
        case RecordingCanvas::Kind::Fill:
            return "fill";
        case RecordingCanvas::Kind::Stroke:
            return "stroke";
        case RecordingCanvas::Kind::Text:
            return "text";
        case RecordingCanvas::Kind::Image:
            return "image";
    }
    return "?";
}

const char* extendName(GradientExtend extend) {
    switch (extend) {
        case GradientExtend::BeforeStart:
            return "before";
        case GradientExtend::AfterEnd:
            return "after";
        case GradientExtend::Both:
            return "both";
        case GradientExtend::None:
            break;
    }
    return "none";
}

// The part of a gradient's line after its kind name, hence the leading space. It holds the start
// and end points, the extend word, then each stop as location:red,green,blue,alpha.
QString gradientLine(const RecordingCanvas::Entry& e) {
    const LinearGradientFill& g = e.gradient;
    QString line = QLatin1Char(' ') + numbers({g.start.x, g.start.y, g.end.x, g.end.y}) +
                   QLatin1Char(' ') + QLatin1String(extendName(g.extend));
    for (const GradientStop& s : g.gradient.stops()) {
        line += QStringLiteral(" %1:%2,%3,%4,%5")
                    .arg(number(s.location), number(s.color.red), number(s.color.green),
                         number(s.color.blue), number(s.color.alpha));
    }
    // A gradient over the whole clip has no path, so both the rule and the path are left out of
    // its line. A gradient given an empty path prints the same way.
    if (!e.path.isEmpty()) {
        line +=
            e.rule == FillRule::NonZero ? QStringLiteral(" nonzero ") : QStringLiteral(" evenodd ");
        line += RecordingCanvas::formatPath(e.path);
    }
    return line;
}

}  // namespace

// Returns copies, so the result stays valid after clear() or further drawing.
std::vector<RecordingCanvas::Entry> RecordingCanvas::fills() const {
    std::vector<Entry> out;
    for (const Entry& e : m_entries) {
        if (e.kind == Kind::Fill) {
            out.push_back(e);
        }
    }
    return out;
}

// Writes each element as its letter and coordinates, all parted by single spaces; a unit line from
// the origin gives "M 0 0 L 1 0". An empty path gives an empty string.
QString RecordingCanvas::formatPath(const Path& path) {
    QStringList parts;
    for (const Path::Element& e : path.elements()) {
        switch (e.kind) {
            case Path::Kind::Move:
                parts << QStringLiteral("M %1 %2").arg(number(e.points[0].x),
                                                       number(e.points[0].y));
                break;
            case Path::Kind::Line:
                parts << QStringLiteral("L %1 %2").arg(number(e.points[0].x),
                                                       number(e.points[0].y));
                break;
            case Path::Kind::Cubic:
                parts << QStringLiteral("C %1 %2 %3 %4 %5 %6")
                             .arg(number(e.points[0].x), number(e.points[0].y),
                                  number(e.points[1].x), number(e.points[1].y),
                                  number(e.points[2].x), number(e.points[2].y));
                break;
            case Path::Kind::Close:
                parts << QStringLiteral("Z");
                break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

QStringList RecordingCanvas::lines() const {
    QStringList out;
    for (const Entry& e : m_entries) {
        QString line = QString::fromLatin1(kindName(e.kind));
        switch (e.kind) {
            case Kind::Fill:
                line += e.rule == FillRule::NonZero ? QStringLiteral(" nonzero ")
                                                    : QStringLiteral(" evenodd ");
                line += formatPath(e.path);
                break;
            case Kind::Stroke:
                line += QLatin1Char(' ') + number(e.stroke.width) + QLatin1Char(' ') +
                        formatPath(e.path);
                break;
            case Kind::Text:
                // The four-argument arg() replaces its markers in one pass, so a percent sign in
                // the family name is not taken for a marker. The text is added afterwards, at the
                // end of the line, and so never goes through arg() at all.
                line += QStringLiteral(" %1 %2 %3 %4 ")
                            .arg(number(e.rect.x), number(e.rect.y), e.font.family,
                                 number(e.font.sizePt)) +
                        e.text;
                break;
            case Kind::Gradient:
                line += gradientLine(e);
                break;
            case Kind::Image:
                line +=
                    QLatin1Char(' ') + numbers({e.rect.x, e.rect.y, e.rect.width, e.rect.height});
                break;
            // State operations and layer marks end up here. Those without arguments print as the
            // bare name, with no trailing space.
            default:
                if (!e.args.empty()) {
                    line += QLatin1Char(' ') + numbers(e.args);
                }
                break;
        }
        out << line;
    }
    return out;
}

// Adds an entry holding a copy of the state at this moment, so later state changes do not alter
// it. The reference is good only until the next append or clear(), since the vector may move its
// entries when it grows; the hooks finish with it before they return.
RecordingCanvas::Entry& RecordingCanvas::append(Kind kind) {
    Entry& e = m_entries.emplace_back();
    e.kind = kind;
    e.state = state();
    e.depth = saveDepth();
    return e;
}

// The table turns a StateOp into a Kind by position, so its order must follow the declaration of
// StateOp. A new operation needs its entry here at the same place, or the log would name the wrong
// call or read past the end. The arguments are copied, so the caller's array need not outlive the
// call.
void RecordingCanvas::didChangeState(StateOp op, const double* args, int count) {
    static constexpr Kind kinds[] = {Kind::Save,   Kind::Restore,   Kind::Translate,   Kind::Scale,
                                     Kind::Clip,   Kind::FillColor, Kind::StrokeColor, Kind::Blend,
                                     Kind::Shadow, Kind::Alpha};
    Entry& e = append(kinds[static_cast<int>(op)]);
    e.args.assign(args, args + count);
}

void RecordingCanvas::doFillPath(const Path& path, FillRule rule) {
    Entry& e = append(Kind::Fill);
    e.path = path;
    e.rule = rule;
}

void RecordingCanvas::doStrokePath(const Path& path, const StrokeStyle& style) {
    Entry& e = append(Kind::Stroke);
    e.path = path;
    e.stroke = style;
}

void RecordingCanvas::doDrawText(const QString& text, Point topLeft, const Font& font) {
    Entry& e = append(Kind::Text);
    e.text = text;
    e.font = font;
    // Text is logged by position alone; width and height stay zero because nothing is measured
    // here.
    e.rect = {topLeft.x, topLeft.y, 0, 0};
}

// Keeps only the destination, so two different images drawn into the same rectangle give equal
// lines.
void RecordingCanvas::doDrawImage(const Image&, const Rect& dest) {
    Entry& e = append(Kind::Image);
    e.rect = dest;
}

void RecordingCanvas::doFillLinearGradient(const Path* path, FillRule rule,
                                           const LinearGradientFill& fill) {
    Entry& e = append(Kind::Gradient);
    // A null path means the whole clip and is stored as an empty one. The rule is stored either
    // way, though it is printed only with a path.
    if (path != nullptr) {
        e.path = *path;
    }
    e.rule = rule;
    e.gradient = fill;
}

// The outer state passed in is not logged; the entry carries the canvas's own current state, as
// other entries do.
void RecordingCanvas::doBeginTransparencyLayer(const GraphicsState&) {
    append(Kind::BeginLayer);
}

void RecordingCanvas::doEndTransparencyLayer(const GraphicsState&) {
    append(Kind::EndLayer);
}

}  // namespace gfx
