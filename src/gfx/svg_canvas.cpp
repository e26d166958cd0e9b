#include "gfx/svg_canvas.h"

#include "gfx/detail/image_impl.h"

#include <QBuffer>
#include <QByteArray>

#include <charconv>
#include <cmath>

namespace gfx {

namespace {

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

SvgCanvas::SvgCanvas(Size size) : m_size(size) {}

std::string SvgCanvas::formatNumber(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    double rounded = std::round(value * 10000.0) / 10000.0;
    if (rounded == 0.0) {
        rounded = 0.0;  // no "-0"
    }
    char buffer[64];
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

std::string SvgCanvas::stateAttributes() {
    std::string out;
    if (state().clip) {
        const Rect& c = *state().clip;
        const auto key = std::make_tuple(c.x, c.y, c.width, c.height);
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
    if (state().blendMode == BlendMode::Darken) {
        out += " style=\"mix-blend-mode:darken\"";
    } else if (state().blendMode == BlendMode::Lighten) {
        out += " style=\"mix-blend-mode:lighten\"";
    }
    return out;
}

void SvgCanvas::doFillPath(const Path& path, FillRule rule) {
    const Path device = path.transformed(state().transform);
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
    const Point origin = t.map({topLeft.x, topLeft.y + metrics.ascent});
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
    if (!visible() || !device.isFinite() || image.impl() == nullptr) {
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.impl()->image.save(&buffer, "PNG");
    m_body += "<image x=\"" + formatNumber(device.x) + "\" y=\"" + formatNumber(device.y) +
              "\" width=\"" + formatNumber(device.width) + "\" height=\"" +
              formatNumber(device.height) + "\" preserveAspectRatio=\"none\"" + stateAttributes() +
              " xlink:href=\"data:image/png;base64," + png.toBase64().toStdString() + "\"/>\n";
}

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
    out += "</svg>\n";
    return QString::fromStdString(out);
}

}  // namespace gfx
