#pragma once

#include "gfx/canvas.h"

#include <QString>

#include <map>
#include <string>
#include <tuple>

namespace gfx {

// A canvas that writes SVG 1.1. Deterministic: numbers are written without the locale
// (at most four decimals, no exponent), transformations are flattened into the
// coordinates, every fill names its rule, and anything not finite is left out.
class SvgCanvas final : public Canvas {
public:
    // The document's size in points (also its view box).
    explicit SvgCanvas(Size size);

    // The complete document.
    QString toSvg() const;

    // Formats a number as the SVG is written: "12.5", "-0.0001", "3"; non-finite -> "0".
    static std::string formatNumber(double value);

protected:
    void doFillPath(const Path& path, FillRule rule) override;
    void doStrokePath(const Path& path, const StrokeStyle& style) override;
    void doDrawText(const QString& text, Point topLeft, const Font& font) override;
    void doDrawImage(const Image& image, const Rect& dest) override;
    void doFillLinearGradient(const Path* path, FillRule rule,
                              const LinearGradientFill& fill) override;
    void doBeginTransparencyLayer(const GraphicsState& outer) override;
    void doEndTransparencyLayer(const GraphicsState& outer) override;

private:
    // Attributes for a state's clip, blend mode, alpha and shadow, or "" when it has none.
    std::string stateAttributes(const GraphicsState& s);
    std::string stateAttributes() { return stateAttributes(state()); }
    std::string shadowFilter(const Shadow& shadow);
    std::string gradientDefinition(const LinearGradientFill& fill);
    bool visible() const;

    Size m_size;
    std::string m_defs;
    std::string m_body;
    std::map<std::tuple<double, double, double, double>, int> m_clipIds;
    std::map<std::string, int> m_filterIds;  // keyed by the filter's parameters
    int m_gradientCount = 0;
    int m_bandCount = 0;
    int m_openLayers = 0;
};

}  // namespace gfx
