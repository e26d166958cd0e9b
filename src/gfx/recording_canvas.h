#pragma once

#include "gfx/canvas.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace gfx {

// A canvas that draws nothing and logs every call with its geometry and the state it
// ran in, for exact-geometry tests without pixels.
class RecordingCanvas final : public Canvas {
public:
    enum class Kind {
        Save,
        Restore,
        Translate,
        Scale,
        Clip,
        FillColor,
        StrokeColor,
        Blend,
        Shadow,
        Alpha,
        Fill,
        Stroke,
        Text,
        Image,
        Gradient,
        BeginLayer,
        EndLayer
    };

    struct Entry {
        Kind kind = Kind::Save;
        std::vector<double> args;  // state operations: their arguments
        Path path;                 // Fill, Stroke, Gradient: the path in user space
                                   // (Gradient over the whole clip: empty)
        FillRule rule = FillRule::NonZero;
        StrokeStyle stroke;
        QString text;
        Font font;
        Rect rect;  // Text: top-left at (x, y); Image: destination
        LinearGradientFill gradient;
        GraphicsState state;  // the state after the call (for drawing: while drawing)
        int depth = 0;        // saveDepth() after the call

        // The path mapped into device space (Fill and Stroke).
        Path devicePath() const { return path.transformed(state.transform); }
    };

    const std::vector<Entry>& entries() const { return m_entries; }
    // Only the Fill entries, in order.
    std::vector<Entry> fills() const;
    void clear() { m_entries.clear(); }

    // One line per entry, numbers with up to five decimals, for readable comparisons:
    // "save", "translate 10 20", "clip 0 0 42 68", "color 0 0 0 1",
    // "fill nonzero M 0 0 L 1 0 C 1 1 2 2 3 3 Z", "shadow 0.1 -0.1 5 0 0 0 1", "alpha 0.5",
    // "gradient 8 9.5 28 9.5 none 0:0.58,0.835,1,1 1:0.29,0.4175,0.5,1 [nonzero M ...]",
    // "beginlayer", "endlayer".
    QStringList lines() const;
    static QString formatPath(const Path& path);

protected:
    void didChangeState(StateOp op, const double* args, int count) override;
    void doFillPath(const Path& path, FillRule rule) override;
    void doStrokePath(const Path& path, const StrokeStyle& style) override;
    void doDrawText(const QString& text, Point topLeft, const Font& font) override;
    void doDrawImage(const Image& image, const Rect& dest) override;
    void doFillLinearGradient(const Path* path, FillRule rule,
                              const LinearGradientFill& fill) override;
    void doBeginTransparencyLayer(const GraphicsState& outer) override;
    void doEndTransparencyLayer(const GraphicsState& outer) override;

private:
    Entry& append(Kind kind);
    std::vector<Entry> m_entries;
};

}  // namespace gfx
