#pragma once

#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/geometry.h"
#include "gfx/image.h"
#include "gfx/path.h"

#include <QString>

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

// The graphics state that save() pushes and restore() pops.
struct GraphicsState {
    Transform transform;       // user space -> device space
    std::optional<Rect> clip;  // device-space clip, standardized; none = unclipped
    Color fillColor = Color::rgba(0, 0, 0, 1);
    Color strokeColor = Color::rgba(0, 0, 0, 1);
    BlendMode blendMode = BlendMode::Normal;

    bool operator==(const GraphicsState&) const = default;
};

// A drawing surface with a graphics-state stack. The base class keeps the state
// (transformation, clip, colours, blend mode) so every backend interprets it alike;
// a backend implements the drawing operations and reads state() when it draws.
//
// Later operations (gradients, shadows, transparency layers) join as new virtual
// members with a fallback in this class, so existing backends keep compiling.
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

protected:
    // What changed the state, for backends that log or mirror it.
    enum class StateOp { Save, Restore, Translate, Scale, Clip, FillColor, StrokeColor, Blend };
    // Called after each state operation with the operation's arguments (up to four).
    virtual void didChangeState(StateOp op, const double* args, int count);

    virtual void doFillPath(const Path& path, FillRule rule) = 0;
    virtual void doStrokePath(const Path& path, const StrokeStyle& style) = 0;
    virtual void doDrawText(const QString& text, Point topLeft, const Font& font) = 0;
    virtual void doDrawImage(const Image& image, const Rect& dest) = 0;

    // True when the clip leaves nothing visible.
    bool clipIsEmpty() const { return m_state.clip && m_state.clip->isEmpty(); }

private:
    GraphicsState m_state;
    std::vector<GraphicsState> m_stack;
};

}  // namespace gfx
