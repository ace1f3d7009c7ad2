/*
 * Keeps a chart's sixteen labels and answers where legend entries go. Each setter ignores labels
 * out of range and reports whether anything changed, so callers can skip a redraw. Legend slots
 * depend on the order of labels and on which of them are in the legend. Caption widths are
 * measured lazily into mutable fields, and a caption change or ForgetWidths clears them.
 */
#include "widgets/instruments/ChartLabels.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

ChartLabels::ChartLabels() {
    // Label 0, the title, keeps trace -1; label n starts on trace n - 1.
    for (int label = 1; label < kCount; ++label) At(label).trace = label - 1;
}

bool ChartLabels::SetCaption(int label, const QString& caption) {
    if (!Valid(label) || At(label).caption == caption) return false;
    At(label).caption = caption;
    // The new caption is measured on the next CaptionWidth call.
    At(label).captionWidth = -1.0;
    return true;
}

bool ChartLabels::SetTrace(int label, int trace) {
    if (!Valid(label) || At(label).trace == trace) return false;
    At(label).trace = trace;
    return true;
}

bool ChartLabels::SetShown(int label, bool shown) {
    if (!Valid(label) || At(label).shown == shown) return false;
    At(label).shown = shown;
    return true;
}

bool ChartLabels::SetPosition(int label, double fractionFromTop) {
    if (!Valid(label) || !std::isfinite(fractionFromTop)) return false;
    // Clamped before the comparison, so setting 1.5 after 1.0 reports no change.
    const double position = std::clamp(fractionFromTop, 0.0, 1.0);
    if (At(label).position == position) return false;
    At(label).position = position;
    return true;
}

bool ChartLabels::ResetPosition(int label) {
    if (!Valid(label) || At(label).position < 0.0) return false;
    At(label).position = -1.0;
    return true;
}

bool ChartLabels::SetAxisTitle(int label) {
    // -1 clears the axis title; 0 is refused because it is already the title, and repeating the
    // current label reports no change.
    if (!(label == -1 || Valid(label)) || label == 0 || label == axisTitle_) return false;
    axisTitle_ = label;
    return true;
}

bool ChartLabels::InLegend(int label) const {
    const Label& entry = (*this)[label];
    return !IsTitle(label) && entry.shown && !entry.caption.isEmpty();
}

double ChartLabels::LegendCentre(int label, const ChartLayout& layout) const {
    if ((*this)[label].position >= 0.0) return layout.LabelCentre((*this)[label].position);
    int slot = 0;
    // A slot is taken only by earlier unplaced entries in the legend: with labels 1 and 3 in it, 2
    // hidden and none placed, label 4 gets slot 2.
    for (int before = 1; before < label; ++before)
        if (InLegend(before) && (*this)[before].position < 0.0) ++slot;
    return layout.LegendSlotCentre(slot);
}

double ChartLabels::CaptionWidth(int label, const ChartTexts& texts) const {
    const Label& entry = (*this)[label];
    // A const call fills the mutable cache, so measuring happens only when a width is asked for.
    if (entry.captionWidth < 0.0) entry.captionWidth = texts.Width(entry.caption);
    return entry.captionWidth;
}

double ChartLabels::WidestInLegend(const ChartTexts& texts) const {
    double widest = 0.0;
    for (int label = 1; label < kCount; ++label)
        if (InLegend(label)) widest = std::max(widest, CaptionWidth(label, texts));
    return widest;
}

void ChartLabels::ForgetWidths() {
    for (Label& label : labels_) label.captionWidth = -1.0;
}

}  // namespace kestrum
