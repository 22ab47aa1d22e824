#include "enhance_session.h"

#include <cstdio>

namespace lumivo {

EnhanceSession::EnhanceSession(const Dib& source) : source_(source), tables_(IdentityTables()) {}

ToneTable EnhanceSession::ToneOf(int channel) const {
    const Settings& s = settings_[static_cast<size_t>(channel)];
    ImageEnhFuncs funcs;
    funcs.SetParameters(s[kBrightness], s[kContrast], s[kGamma]);
    return funcs.Table();
}

void EnhanceSession::RenderFromWorking(int channel) {
    auto& table = tables_[static_cast<size_t>(channel)];
    table = Compose(table, ToneOf(channel));
}

void EnhanceSession::RenderFromSource(int channel) { tables_[static_cast<size_t>(channel)] = ToneOf(channel); }

LevelsStretch EnhanceSession::AutoLevelsOnWorking(int channel) {
    if (!sourceHistograms_) sourceHistograms_ = std::array<Histogram, 3>{ChannelHistogram(source_, 0), ChannelHistogram(source_, 1),
                                                                         ChannelHistogram(source_, 2)};
    const auto c = static_cast<size_t>(channel);
    // The working channel's levels are the source's carried through its table.
    Histogram working{};
    for (size_t level = 0; level < 256; ++level) working[tables_[c][level]] += (*sourceHistograms_)[c][level];
    const LevelsStretch stretch =
        FindLevelsStretch(working, static_cast<uint64_t>(source_.width()) * static_cast<uint64_t>(source_.height()));
    if (stretch.stretched) tables_[c] = Compose(tables_[c], stretch.table);
    return stretch;
}

void EnhanceSession::SetSlider(Setting setting, int value) {
    Settings& current = settings_[static_cast<size_t>(channel_)];
    const float d = static_cast<float>(value) - current[setting];
    current[setting] = static_cast<float>(value);
    if (channel_ == kAllChannels) {
        FreshCopy();
        for (int c = 0; c < 3; ++c) {
            float& own = settings_[static_cast<size_t>(c)][setting];
            own = allResetPending_ ? 0 : own + d;
            RenderFromWorking(c);
        }
        allResetPending_ = false;
    } else {
        RenderFromSource(channel_);
        settings_[kAllChannels][setting] += d / 3;
    }
}

void EnhanceSession::Reset(Setting setting) {
    Settings& current = settings_[static_cast<size_t>(channel_)];
    if (channel_ == kAllChannels)
        allResetPending_ = true;
    else
        settings_[kAllChannels][setting] -= current[setting] / 3;
    current[setting] = 0;
    SetSlider(setting, 0);
}

void EnhanceSession::SelectChannel(int channel) {
    if (channel >= 0 && channel <= kAllChannels) channel_ = channel;
}

void EnhanceSession::ToggleAutoLevels() {
    const auto cur = static_cast<size_t>(channel_);
    Settings& all = settings_[kAllChannels];
    if (!autoFlags_[cur]) {
        autoFlags_[cur] = true;
        if (channel_ == kAllChannels) {
            autoFlags_[0] = autoFlags_[1] = autoFlags_[2] = true;
            all[kBrightness] = all[kContrast] = 0;
        }
        FreshCopy();
        float brightnessChange = 0, contrastChange = 0;
        for (int c = 0; c < 3; ++c) {
            if (!autoFlags_[static_cast<size_t>(c)]) continue;
            const LevelsStretch stretch = AutoLevelsOnWorking(c);
            Settings& own = settings_[static_cast<size_t>(c)];
            if (c == channel_) {
                brightnessChange = static_cast<float>(stretch.brightness) - own[kBrightness];
                contrastChange = static_cast<float>(stretch.contrast) - own[kContrast];
            }
            own[kBrightness] = static_cast<float>(stretch.brightness);
            own[kContrast] = static_cast<float>(stretch.contrast);
        }
        if (channel_ == kAllChannels) {
            all[kBrightness] =
                static_cast<float>(static_cast<int>(settings_[0][kBrightness] + settings_[1][kBrightness] + settings_[2][kBrightness]) / 3);
            all[kContrast] = (settings_[0][kContrast] + settings_[1][kContrast] + settings_[2][kContrast]) / 3;
        } else {
            all[kBrightness] += brightnessChange / 3;
            all[kContrast] += contrastChange / 3;
        }
        Reset(kGamma);
        return;
    }
    FreshCopy();
    if (channel_ == kAllChannels) {
        all[kBrightness] = all[kContrast] = 0;
        autoFlags_[kAllChannels] = false;
    } else {
        all[kBrightness] -= settings_[cur][kBrightness] / 3;
        all[kContrast] -= settings_[cur][kContrast] / 3;
    }
    for (int c = 0; c < 3; ++c) {
        if (channel_ != kAllChannels && c != channel_) continue;
        autoFlags_[static_cast<size_t>(c)] = false;
        settings_[static_cast<size_t>(c)][kBrightness] = settings_[static_cast<size_t>(c)][kContrast] = 0;
    }
    for (int c = 0; c < 3; ++c)
        if (autoFlags_[static_cast<size_t>(c)]) AutoLevelsOnWorking(c);
    for (int c = 0; c < 3; ++c)
        if (channel_ == kAllChannels || c == channel_) RenderFromWorking(c);
}

std::string EnhanceSession::AutoLevelsButtonText() const {
    const bool on = autoFlags_[static_cast<size_t>(channel_)];
    if (channel_ == kAllChannels) return on ? "Undo auto levels" : "Auto levels adjustment";
    return on ? "Undo auto level" : "Auto level adjustment";
}

std::string EnhanceSession::Label(Setting setting) const {
    static constexpr const char* kFormats[] = {"Brightness: %d", "Contrast: %d", "Gamma correction: %d"};
    char text[48];
    std::snprintf(text, sizeof text, kFormats[setting], SliderPosition(setting));
    return text;
}

Dib EnhanceSession::Result() const {
    Dib result = Dib::Allocate(source_.width(), source_.height());
    if (!result.Empty()) ApplyChannelTables(tables_, source_, result);
    return result;
}

void ToneOperation::Apply(const Dib& source, Dib& output, const Region& region) {
    ApplyChannelTables(session_.Tables(), source, output, &region);
}

}  // namespace lumivo
