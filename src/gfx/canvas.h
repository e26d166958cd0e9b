#pragma once

#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/geometry.h"
#include "gfx/gradient.h"
#include "gfx/image.h"
#include "gfx/path.h"

#include <QString>

#include <cmath>
#include <optional>
#include <vector>

namespace gfx {

enum class FillRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class BlendMode { Normal, Darken, Lighten };

// How a path is stroked. `miterLimit` is the ratio of the miter length to the line
// width (1 = always bevel; default 10), the unit the chart glyphs and icons use.
struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 10;

    bool operator==(const StrokeStyle&) const = default;
};

// A drop shadow cast by everything drawn while it is set. The offset and blur radius
// are in device space (the canvas's points before any translate or scale), used as
// given: a positive height moves the shadow down, nothing is flipped. The blur radius
// is about twice the Gaussian's standard deviation. A transparent colour casts nothing.
struct Shadow {
    Size offset;
    double blurRadius = 0;
    Color color = Color::rgba(0, 0, 0, 0);

    bool isVisible() const {
        return color.alpha > 0 && std::isfinite(offset.width) && std::isfinite(offset.height) &&
               std::isfinite(blurRadius);
    }
    bool operator==(const Shadow&) const = default;
};

// The graphics state that save() pushes and restore() pops.
struct GraphicsState {
    Transform transform;       // user space -> device space
    std::optional<Rect> clip;  // device-space clip, standardized; none = unclipped
    Color fillColor = Color::rgba(0, 0, 0, 1);
    Color strokeColor = Color::rgba(0, 0, 0, 1);
    BlendMode blendMode = BlendMode::Normal;
    Shadow shadow;
    double alpha = 1;  // applied to everything drawn, 0..1

    bool operator==(const GraphicsState&) const = default;
};

// A drawing surface with a graphics-state stack. The base class keeps the state
// (transformation, clip, colours, blend mode, shadow, alpha) so every backend interprets
// it alike; a backend implements the drawing operations and reads state() when it draws.
//
// Transformations are translations and scalings only, so the clip stays an
// axis-aligned device rectangle.
class Canvas {
public:
    Canvas() = default;
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void save();
    // Pops the state pushed by the matching save(); an unbalanced restore does nothing.
    void restore();
    int saveDepth() const { return static_cast<int>(m_stack.size()); }

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    // Intersects the clip with a user-space rectangle (read in standardized form).
    void clipToRect(const Rect& rect);
    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    void setBlendMode(BlendMode mode);
    // The shadow cast by later drawing, until restore() or the next setShadow().
    void setShadow(Size offset, double blurRadius, const Color& color);
    void clearShadow() { setShadow({}, 0, Color::rgba(0, 0, 0, 0)); }
    // The opacity of later drawing, clamped to 0..1 (not finite: 1).
    void setAlpha(double alpha);

    const GraphicsState& state() const { return m_state; }

    // Fills in the fill colour; nothing is drawn for an empty path.
    void fillPath(const Path& path, FillRule rule = FillRule::NonZero);
    void fillRect(const Rect& rect) { fillPath(Path::rect(rect)); }
    void strokePath(const Path& path, const StrokeStyle& style);
    // Draws one line of text in the fill colour with its line top-left corner at `topLeft`.
    void drawText(const QString& text, Point topLeft, const Font& font);
    virtual TextMetrics measureText(const QString& text, const Font& font) const;
    // Draws the image scaled into `dest` (user space).
    void drawImage(const Image& image, const Rect& dest);

    // Paints a linear gradient over the whole clip (everything when unclipped). Nothing
    // is drawn without stops, or when the two points coincide or are not finite.
    void drawLinearGradient(const LinearGradientFill& fill);
    // Paints a linear gradient inside a path, as drawLinearGradient() clipped to it.
    void fillPathWithLinearGradient(const Path& path, const LinearGradientFill& fill,
                                    FillRule rule = FillRule::NonZero);

    // Starts drawing into a transparent group that endTransparencyLayer() composites
    // as one picture with the shadow, alpha and blend mode set when the layer began:
    // overlapping shapes cast one shadow and take the alpha once. Inside the layer the
    // shadow is off, alpha 1 and blend normal; the transform and clip carry on. The
    // layer saves the state as save() does, and its end restores it (with any save()
    // left open inside). A restore() never pops past the layer's own save.
    void beginTransparencyLayer();
    // Ends the innermost layer; without one it does nothing.
    void endTransparencyLayer();
    int layerDepth() const { return static_cast<int>(m_layerDepths.size()); }

protected:
    // What changed the state, for backends that log or mirror it.
    enum class StateOp {
        Save,
        Restore,
        Translate,
        Scale,
        Clip,
        FillColor,
        StrokeColor,
        Blend,
        Shadow,
        Alpha
    };
    // Called after each state operation with the operation's arguments (up to seven).
    virtual void didChangeState(StateOp op, const double* args, int count);

    virtual void doFillPath(const Path& path, FillRule rule) = 0;
    virtual void doStrokePath(const Path& path, const StrokeStyle& style) = 0;
    virtual void doDrawText(const QString& text, Point topLeft, const Font& font) = 0;
    virtual void doDrawImage(const Image& image, const Rect& dest) = 0;
    // `path` null: the whole clip.
    virtual void doFillLinearGradient(const Path* path, FillRule rule,
                                      const LinearGradientFill& fill) = 0;
    // Called after the layer has saved the state; `outer` is the state it composites
    // with (the one in force when the layer began).
    virtual void doBeginTransparencyLayer(const GraphicsState& outer) = 0;
    // Called after the state is back to `outer`.
    virtual void doEndTransparencyLayer(const GraphicsState& outer) = 0;

    // True when the clip leaves nothing visible.
    bool clipIsEmpty() const { return m_state.clip && m_state.clip->isEmpty(); }

private:
    void popToDepth(std::size_t depth);

    GraphicsState m_state;
    std::vector<GraphicsState> m_stack;
    std::vector<std::size_t> m_layerDepths;  // m_stack's size inside each open layer
};

}  // namespace gfx
