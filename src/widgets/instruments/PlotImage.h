#pragma once
// A chart's plot kept in an image of its own: drawn and copied in the chart's coordinates,
// moved left by whole pixels. The image's edges are the plot's, at the same place in every
// frame, so what is drawn into it is drawn exactly as a paint of the whole chart draws it.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstddef>

namespace kestrum {

class PlotImage {
public:
    // Whether the image holds the plot (drawn for this device pixel ratio).
    bool Drawn() const { return drawn_; }
    bool Drawn(double ratio) const { return drawn_ && pixels_.devicePixelRatio() == ratio; }
    // Ready to be drawn whole at `rect`: storage taken again only when the size changed.
    void Reset(const QRect& rect, double ratio);
    void Release();
    // What it holds is no longer wanted; the storage stays.
    void Forget() { drawn_ = false; }
    void MarkDrawn() { drawn_ = true; }

    QRect Rect() const { return rect_; }
    std::size_t Bytes() const { return static_cast<std::size_t>(pixels_.sizeInBytes()); }

    // Moves the plot left by this many pixels; the columns uncovered at the right keep what
    // they had, to be drawn again.
    void Move(int columns);
    // Runs paint(painter) with the painter in the chart's coordinates, clipped to `area`.
    template <typename Paint>
    void Draw(const QRect& area, Paint paint) {
        QPainter painter(&pixels_);
        painter.translate(-rect_.topLeft());
        painter.setClipRect(area);
        paint(painter);
    }
    // Copies what lies in `area` onto the painter, in the chart's coordinates.
    void CopyTo(QPainter& painter, const QRect& area) const;

private:
    QImage pixels_;
    QRect rect_;
    bool drawn_ = false;
};

}  // namespace kestrum
