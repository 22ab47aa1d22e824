// The colour enhancement dialog's logic: brightness, contrast and gamma for each of blue, green
// and red or for all three together, the automatic levels of each channel, and the button and
// label texts. The working picture is held as one tone table per channel over the source, so a
// change costs a table, the preview applies the tables to a scaled copy and the result applies
// them once to the whole picture.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "dib.h"
#include "enhance.h"
#include "operation.h"

namespace lumivo {

class EnhanceSession {
public:
    enum Setting { kBrightness = 0, kContrast = 1, kGamma = 2 };

    // source: the document's picture (not owned), measured for automatic levels.
    explicit EnhanceSession(const Dib& source);

    // A slider of the current channel moved to value (-100 to 100).
    void SetSlider(Setting setting, int value);
    // The Reset button of a setting.
    void Reset(Setting setting);
    void SelectChannel(int channel);  // 0 blue, 1 green, 2 red, 3 all
    // The automatic-levels button: applies them to the current channel, or takes them back.
    void ToggleAutoLevels();

    int Channel() const { return channel_; }
    float Value(int channel, Setting setting) const { return settings_[static_cast<size_t>(channel)][setting]; }
    // The sliders show the current channel's values as whole numbers.
    int SliderPosition(Setting setting) const { return static_cast<int>(Value(channel_, setting)); }
    bool AutoLevelsOn(int channel) const { return autoFlags_[static_cast<size_t>(channel)]; }
    std::string AutoLevelsButtonText() const;
    // "Brightness: %d", "Contrast: %d", "Gamma correction: %d".
    std::string Label(Setting setting) const;

    // The working picture as tables over the source.
    const ChannelTables& Tables() const { return tables_; }
    // The working picture at full size; empty when memory runs out.
    Dib Result() const;

private:
    using Settings = std::array<float, 3>;

    void FreshCopy() { tables_ = IdentityTables(); }
    ToneTable ToneOf(int channel) const;
    void RenderFromWorking(int channel);
    void RenderFromSource(int channel);
    LevelsStretch AutoLevelsOnWorking(int channel);

    const Dib& source_;
    std::array<Settings, 4> settings_{};
    bool allResetPending_ = false;
    int channel_ = kAllChannels;
    std::array<bool, 4> autoFlags_{};
    ChannelTables tables_;
    std::optional<std::array<Histogram, 3>> sourceHistograms_;  // measured when first needed
};

// The preview's operation: the session's tables over the part on view.
class ToneOperation : public COperation {
public:
    explicit ToneOperation(const EnhanceSession& session) : session_(session) {}
    void Apply(const Dib& source, Dib& output, const Region& region) override;

private:
    const EnhanceSession& session_;
};

}  // namespace lumivo
