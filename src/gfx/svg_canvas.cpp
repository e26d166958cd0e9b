/*
 * Turns drawing calls into SVG text. Shapes are mapped to device space before they are written, so
 * the elements need no transform of their own and clips and shadows can be given in page units.
 * Elements collect in m_body in drawing order, while the clips, filters and gradients they refer
 * to by id collect in m_defs. A drawing under an empty clip or with non-finite geometry adds
 * nothing. toSvg() joins both strings into a document and may be called at any point.
 */
#include "gfx/svg_canvas.h"

#include "gfx/detail/gradient_band.h"
#include "gfx/detail/image_impl.h"

#include <QBuffer>
#include <QByteArray>

#include <charconv>
#include <cmath>

namespace gfx {

namespace {

// Clamps each channel to 0..1 and turns a non-finite one into 0, which keeps the digit index in
// range: 0.5 becomes 127.5, rounds to 128 and prints as "80". Alpha is not included, so callers
// write it as a separate opacity attribute.
std::string hexColor(const Color& c) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "#";
    for (const double v : {c.red, c.green, c.blue}) {
        const double clamped = std::isfinite(v) ? std::fmin(std::fmax(v, 0.0), 1.0) : 0.0;
        const int byte = static_cast<int>(std::lround(clamped * 255.0));
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Escapes quotes as well, so the result fits both attribute values and element text. Going byte by
// byte is fine in UTF-8, because no byte of a multi-byte character equals an ASCII one.
std::string escapeXml(const QString& text) {
    std::string out;
    for (const char c : text.toUtf8().toStdString()) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Writes coordinates as they come, so the path must already be mapped to device space. A line from
// (10, 20) to (30, 20) gives "M10 20 L30 20".
std::string pathData(const Path& devicePath) {
    std::string d;
    auto point = [&d](Point p) {
        d += SvgCanvas::formatNumber(p.x);
        d += ' ';
        d += SvgCanvas::formatNumber(p.y);
    };
    for (const Path::Element& e : devicePath.elements()) {
        if (!d.empty()) {
            d += ' ';
        }
        switch (e.kind) {
            case Path::Kind::Move:
                d += "M";
                point(e.points[0]);
                break;
            case Path::Kind::Line:
                d += "L";
                point(e.points[0]);
                break;
            case Path::Kind::Cubic:
                d += "C";
                point(e.points[0]);
                d += ' ';
                point(e.points[1]);
                d += ' ';
                point(e.points[2]);
                break;
            case Path::Kind::Close:
                d += "Z";
                break;
        }
    }
    return d;
}

// Returns nothing for an alpha of 1 or more, which is SVG's default. The negated test also sends
// NaN that way, so it draws opaque. A negative alpha is written as 0. The leading space lets the
// result be appended straight after another attribute.
std::string opacityAttribute(const char* name, double alpha) {
    if (!(alpha < 1.0)) {
        return {};
    }
    return std::string(" ") + name + "=\"" + SvgCanvas::formatNumber(std::fmax(alpha, 0.0)) + "\"";
}

const char* capName(LineCap cap) {
    switch (cap) {
        case LineCap::Round:
            return "round";
        case LineCap::Square:
            return "square";
        case LineCap::Butt:
            break;
    }
    return "butt";
}

const char* joinName(LineJoin join) {
    switch (join) {
        case LineJoin::Round:
            return "round";
        case LineJoin::Bevel:
            return "bevel";
        case LineJoin::Miter:
            break;
    }
    return "miter";
}

}  // namespace

// The size is in points. It sets the viewBox, the area shadow filters must cover and the area of a
// gradient drawn with neither path nor clip.
SvgCanvas::SvgCanvas(Size size) : m_size(size) {}

// Rounds to four decimals and drops trailing zeros: 1.23456 gives "1.2346" and 2.5 gives "2.5". A
// non-finite value becomes "0", since "nan" or "inf" would make the attribute invalid.
std::string SvgCanvas::formatNumber(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    double rounded = std::round(value * 10000.0) / 10000.0;
    if (rounded == 0.0) {
        rounded = 0.0;  // no "-0"
    }
    char buffer[64];
    // std::to_chars ignores the locale, so the decimal separator is a point everywhere, as SVG
    // requires.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 4);
    std::string text(buffer, result.ptr);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

bool SvgCanvas::visible() const {
    return !clipIsEmpty() && state().transform.isFinite();
}

// Builds the clip, blend, opacity and shadow attributes for one element, and adds any clip or
// filter definition not seen before to m_defs. SVG applies the filter first, then the clip, then
// the opacity, whatever the order of the attributes, so the shadow is clipped and faded together
// with its shape.
std::string SvgCanvas::stateAttributes(const GraphicsState& s) {
    std::string out;
    if (s.clip) {
        const Rect& c = *s.clip;
        const auto key = std::make_tuple(c.x, c.y, c.width, c.height);
        // Equal clip rectangles share one definition. Ids count up from the map's size, so the
        // first clip is "c1"; removing entries from the map would make ids repeat.
        auto it = m_clipIds.find(key);
        if (it == m_clipIds.end()) {
            const int id = static_cast<int>(m_clipIds.size()) + 1;
            it = m_clipIds.emplace(key, id).first;
            m_defs += "<clipPath id=\"c" + std::to_string(id) + "\"><rect x=\"" +
                      formatNumber(c.x) + "\" y=\"" + formatNumber(c.y) + "\" width=\"" +
                      formatNumber(c.width) + "\" height=\"" + formatNumber(c.height) +
                      "\"/></clipPath>\n";
        }
        out += " clip-path=\"url(#c" + std::to_string(it->second) + ")\"";
    }
    // Other blend modes write nothing and so draw as normal.
    if (s.blendMode == BlendMode::Darken) {
        out += " style=\"mix-blend-mode:darken\"";
    } else if (s.blendMode == BlendMode::Lighten) {
        out += " style=\"mix-blend-mode:lighten\"";
    }
    out += opacityAttribute("opacity", s.alpha);
    if (s.shadow.isVisible()) {
        out += " filter=\"url(#" + shadowFilter(s.shadow) + ")\"";
    }
    return out;
}

// Returns the id of a filter that draws the shadow below its source. The key is made of the
// formatted values, so shadows that differ only beyond four decimals share a filter.
std::string SvgCanvas::shadowFilter(const Shadow& shadow) {
    // The blur radius counts as two standard deviations: a radius of 5 gives 2.5. With an offset
    // of (3, -4) the margin below is then 3 + 4 + 7.5 + 1 = 15.5 on each side of the page.
    const double deviation = shadow.blurRadius / 2;
    const std::string blur = formatNumber(deviation);
    const std::string dx = formatNumber(shadow.offset.width);
    const std::string dy = formatNumber(shadow.offset.height);
    const std::string color = hexColor(shadow.color);
    const std::string alpha = formatNumber(std::fmin(shadow.color.alpha, 1.0));
    const std::string key = blur + ' ' + dx + ' ' + dy + ' ' + color + ' ' + alpha;
    auto it = m_filterIds.find(key);
    if (it != m_filterIds.end()) {
        return "s" + std::to_string(it->second);
    }
    const int id = static_cast<int>(m_filterIds.size()) + 1;
    m_filterIds.emplace(key, id);
    // The region must hold the whole blurred, offset shadow of anything on the page.
    const double margin =
        std::fabs(shadow.offset.width) + std::fabs(shadow.offset.height) + deviation * 3 + 1;
    // The source's alpha is blurred and moved, a flood of the shadow colour is cut to that shape,
    // and the source is merged on top. Inputs not named take the result of the step before, so the
    // order of the elements matters. The sRGB setting replaces SVG's linear default, which would
    // change how the colours mix.
    m_defs += "<filter id=\"s" + std::to_string(id) + "\" filterUnits=\"userSpaceOnUse\" x=\"" +
              formatNumber(-margin) + "\" y=\"" + formatNumber(-margin) + "\" width=\"" +
              formatNumber(m_size.width + 2 * margin) + "\" height=\"" +
              formatNumber(m_size.height + 2 * margin) +
              "\" color-interpolation-filters=\"sRGB\">"
              "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"" +
              blur + "\"/><feOffset dx=\"" + dx + "\" dy=\"" + dy +
              "\" result=\"blur\"/><feFlood flood-color=\"" + color + "\" flood-opacity=\"" +
              alpha +
              "\"/><feComposite in2=\"blur\" operator=\"in\"/>"
              "<feMerge><feMergeNode/><feMergeNode in=\"SourceGraphic\"/></feMerge></filter>\n";
    return "s" + std::to_string(id);
}

// Adds a new definition on each call, with no sharing, because the id comes from a counter.
// Callers therefore make sure that something will be drawn before they call it.
std::string SvgCanvas::gradientDefinition(const LinearGradientFill& fill) {
    const Transform& t = state().transform;
    const std::string id = "g" + std::to_string(++m_gradientCount);
    // Laid out in user space and mapped like the shapes, so a non-uniform scale tilts
    // the colour bands as it tilts the shapes.
    m_defs += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
              formatNumber(fill.start.x) + "\" y1=\"" + formatNumber(fill.start.y) + "\" x2=\"" +
              formatNumber(fill.end.x) + "\" y2=\"" + formatNumber(fill.end.y) +
              "\" gradientTransform=\"matrix(" + formatNumber(t.a) + " " + formatNumber(t.b) + " " +
              formatNumber(t.c) + " " + formatNumber(t.d) + " " + formatNumber(t.tx) + " " +
              formatNumber(t.ty) + ")\">";
    for (const GradientStop& stop : fill.gradient.stops()) {
        m_defs += "<stop offset=\"" + formatNumber(stop.location) + "\" stop-color=\"" +
                  hexColor(stop.color) + "\"" + opacityAttribute("stop-opacity", stop.color.alpha) +
                  "/>";
    }
    m_defs += "</linearGradient>\n";
    return id;
}

void SvgCanvas::doFillPath(const Path& path, FillRule rule) {
    const Path device = path.transformed(state().transform);
    // The mapped path is tested, not the given one, since finite coordinates can still overflow
    // under a large scale.
    if (!visible() || !device.isFinite()) {
        return;
    }
    const Color& c = state().fillColor;
    m_body += "<path d=\"" + pathData(device) + "\" fill=\"" + hexColor(c) + "\"" +
              opacityAttribute("fill-opacity", c.alpha) + " fill-rule=\"" +
              (rule == FillRule::NonZero ? "nonzero" : "evenodd") + "\"" + stateAttributes() +
              "/>\n";
}

void SvgCanvas::doStrokePath(const Path& path, const StrokeStyle& style) {
    const Transform& t = state().transform;
    const Path device = path.transformed(t);
    // SVG has one width for the whole stroke, so the pen is scaled by the square root of the area
    // scale: under a scale of 2 by 8 a width of 1 becomes 4.
    const double width = style.width * std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    if (!visible() || !device.isFinite() || !std::isfinite(width)) {
        return;
    }
    const Color& c = state().strokeColor;
    m_body += "<path d=\"" + pathData(device) + "\" fill=\"none\" stroke=\"" + hexColor(c) + "\"" +
              opacityAttribute("stroke-opacity", c.alpha) + " stroke-width=\"" +
              formatNumber(width) + "\" stroke-linecap=\"" + capName(style.cap) +
              "\" stroke-linejoin=\"" + joinName(style.join) + "\" stroke-miterlimit=\"" +
              formatNumber(std::fmax(style.miterLimit, 1.0)) + "\"" + stateAttributes() + "/>\n";
}

void SvgCanvas::doDrawText(const QString& text, Point topLeft, const Font& font) {
    const Transform& t = state().transform;
    const TextMetrics metrics = measureText(text, font);
    // SVG places text by its baseline, so the ascent is added before mapping. With the top left at
    // (10, 20), an ascent of 9 and a scale of 2, the origin is (20, 58).
    const Point origin = t.map({topLeft.x, topLeft.y + metrics.ascent});
    // One SVG unit is one point here, so the size needs only the vertical scale. Its absolute
    // value keeps the size positive under a flip.
    const double size = font.sizePt * std::fabs(t.d);
    if (!visible() || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(size)) {
        return;
    }
    const Color& c = state().fillColor;
    m_body += "<text x=\"" + formatNumber(origin.x) + "\" y=\"" + formatNumber(origin.y) +
              "\" font-family=\"" + escapeXml(font.family) + "\" font-size=\"" +
              formatNumber(size) + "\"" + (font.bold ? " font-weight=\"bold\"" : "") +
              (font.italic ? " font-style=\"italic\"" : "") + " fill=\"" + hexColor(c) + "\"" +
              opacityAttribute("fill-opacity", c.alpha) + stateAttributes() + ">" +
              escapeXml(text) + "</text>\n";
}

void SvgCanvas::doDrawImage(const Image& image, const Rect& dest) {
    const Rect device = state().transform.mapRect(dest.standardized());
    // A null image has no implementation object, and the check must come before the dereference
    // below.
    if (!visible() || !device.isFinite() || image.impl() == nullptr) {
        return;
    }
    // The pixels go into the document as base64 PNG, so it needs no outside file. Each call embeds
    // its own copy, even for an image drawn before. The aspect ratio setting makes the picture
    // fill the destination even when that stretches it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.impl()->image.save(&buffer, "PNG");
    m_body += "<image x=\"" + formatNumber(device.x) + "\" y=\"" + formatNumber(device.y) +
              "\" width=\"" + formatNumber(device.width) + "\" height=\"" +
              formatNumber(device.height) + "\" preserveAspectRatio=\"none\"" + stateAttributes() +
              " xlink:href=\"data:image/png;base64," + png.toBase64().toStdString() + "\"/>\n";
}

// Paints in one of three ways: the band or clip box alone when there is no path, the path alone
// when there is no band, or the path cut by the band. SVG carries the end colours on without
// limit, so where a band exists it is what stops the paint.
void SvgCanvas::doFillLinearGradient(const Path* path, FillRule rule,
                                     const LinearGradientFill& fill) {
    const Transform& t = state().transform;
    const Rect page{0, 0, m_size.width, m_size.height};
    const Rect deviceArea =
        path != nullptr ? path->transformed(t).controlBounds() : state().clip.value_or(page);
    const std::optional<Rect> userArea = detail::userRect(t, deviceArea);
    // The path is tested besides its box, because the box can miss a NaN. A missing user area also
    // means nothing is drawn.
    if (!visible() || !userArea || !deviceArea.isFinite() ||
        (path != nullptr && !path->isFinite())) {
        return;
    }
    const std::optional<Path> band = detail::gradientBand(fill, *userArea);
    const char* ruleName = rule == FillRule::NonZero ? "nonzero" : "evenodd";
    // This adds to m_defs, so it stays below the early return; otherwise skipped drawings would
    // leave unused gradients behind.
    const std::string paint = " fill=\"url(#" + gradientDefinition(fill) + ")\"";
    if (path == nullptr) {
        // Over the whole clip, the band itself (or the clip's box) is the shape.
        const Path shape = band ? band->transformed(t) : Path::rect(deviceArea);
        m_body += "<path d=\"" + pathData(shape) + "\"" + paint + " fill-rule=\"nonzero\"" +
                  stateAttributes() + "/>\n";
        return;
    }
    const std::string d = pathData(path->transformed(t));
    if (!band) {
        m_body += "<path d=\"" + d + "\"" + paint + " fill-rule=\"" + ruleName + "\"" +
                  stateAttributes() + "/>\n";
        return;
    }
    // The band clips the shape before the state's shadow and clip apply to the result.
    const std::string bandId = "b" + std::to_string(++m_bandCount);
    m_defs += "<clipPath id=\"" + bandId + "\"><path d=\"" + pathData(band->transformed(t)) +
              "\"/></clipPath>\n";
    // An element takes only one clip-path, hence the group: the band goes on the path, and the
    // state's clip goes on the group with its other attributes.
    m_body += "<g" + stateAttributes() + "><path d=\"" + d + "\"" + paint + " fill-rule=\"" +
              ruleName + "\" clip-path=\"url(#" + bandId + ")\"/></g>\n";
}

// The outer state's attributes go on the group, so its opacity, blend mode and shadow act on the
// finished layer as one picture and not on each shape inside.
void SvgCanvas::doBeginTransparencyLayer(const GraphicsState& outer) {
    m_body += "<g" + stateAttributes(outer) + ">\n";
    ++m_openLayers;
}

// The state was already written on the opening tag. An end without an open layer is ignored, which
// keeps the tags balanced.
void SvgCanvas::doEndTransparencyLayer(const GraphicsState&) {
    if (m_openLayers > 0) {
        m_body += "</g>\n";
        --m_openLayers;
    }
}

// Width and height in points match the viewBox, which makes one unit one point. The xlink
// namespace is declared for the image elements.
QString SvgCanvas::toSvg() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
        formatNumber(m_size.width) + "pt\" height=\"" + formatNumber(m_size.height) +
        "pt\" viewBox=\"0 0 " + formatNumber(m_size.width) + " " + formatNumber(m_size.height) +
        "\">\n";
    if (!m_defs.empty()) {
        out += "<defs>\n" + m_defs + "</defs>\n";
    }
    out += m_body;
    // Closes layers that are still open in the returned text only. The canvas keeps its count, so
    // drawing can go on and a later call gives a complete document again.
    for (int i = 0; i < m_openLayers; ++i) {
        out += "</g>\n";
    }
    out += "</svg>\n";
    return QString::fromStdString(out);
}

}  // namespace gfx
