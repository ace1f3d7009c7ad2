#pragma once
// A chart's labels: label 0 is the title, the others legend entries drawn in their trace's
// colour (label n goes with trace n - 1 until set otherwise). A legend entry sits in the
// default legend order unless placed at a fraction of the chart's height; a label that
// names axis 1 shows above it instead of in the legend.

#include <QStaticText>
#include <QString>
#include <array>

#include "widgets/instruments/ChartLayout.h"
#include "widgets/instruments/ChartTexts.h"

namespace kestrum {

class ChartLabels {
public:
    static constexpr int kCount = 16;

    struct Label {
        QString caption;
        mutable double captionWidth = -1.0;  // measured when first needed; below 0: not yet
        mutable QStaticText laidOut;         // shaped when first drawn
        int trace = -1;
        bool shown = true;
        double position = -1.0;  // below 0: in the default legend order
    };

    ChartLabels();

    static bool Valid(int label) { return label >= 0 && label < kCount; }
    const Label& operator[](int label) const { return labels_[static_cast<std::size_t>(label)]; }

    // Each says whether it changed anything; a label out of range changes nothing.
    bool SetCaption(int label, const QString& caption);
    bool SetTrace(int label, int trace);
    bool SetShown(int label, bool shown);
    bool SetPosition(int label, double fractionFromTop);
    bool ResetPosition(int label);
    // The label naming axis 1, or -1 for none; axis 0's is the title.
    bool SetAxisTitle(int label);
    int AxisTitle() const { return axisTitle_; }

    // A legend entry that shows: not a title, shown, with a caption.
    bool InLegend(int label) const;
    // Where the entry's centre goes: a placed entry at its fraction, the others stacked in
    // label order from the plot's top, skipping those not in the legend.
    double LegendCentre(int label, const ChartLayout& layout) const;
    // Measured once per caption and font: a hidden chart's legend, rewritten on every
    // update, costs nothing until the chart lays itself out.
    double CaptionWidth(int label, const ChartTexts& texts) const;
    double WidestInLegend(const ChartTexts& texts) const;
    // The font changed: every width is measured again.
    void ForgetWidths();

    // The title, or the label naming axis 1.
    bool IsTitle(int label) const { return label == 0 || label == axisTitle_; }

private:
    Label& At(int label) { return labels_[static_cast<std::size_t>(label)]; }

    std::array<Label, kCount> labels_;
    int axisTitle_ = -1;
};

}  // namespace kestrum
