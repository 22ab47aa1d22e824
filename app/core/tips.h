// The tips of the day: one tip at a time from the tips text that the program carries, with the
// position of the next tip and whether tips show at start-up kept across runs (Tip\FilePos and
// Tip\StartUp). The text is read where it lies in memory; nothing is copied to a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings.h"

namespace qv::wizard {

namespace text {
inline constexpr int kDidYouKnow = 125;
inline constexpr int kNoTipsFile = 126;
inline constexpr int kTipsReadError = 127;
}  // namespace text

// Reads tips from a text: a line (at most 999 characters) that starts with a tab, a line break,
// a blank or ';' is skipped; the first other line is the tip. At the end reading starts again
// at the beginning.
class CTipReader {
public:
    explicit CTipReader(std::string text) : text_(std::move(text)) {}

    // Moves to a position; a position past the end is the end. False for a negative one.
    bool Seek(int64_t position);
    // The next tip with its line break; nullopt when the text holds no tip at all.
    std::optional<std::string> Next();
    int64_t position() const { return static_cast<int64_t>(position_); }

private:
    std::string_view ReadLine();

    std::string text_;
    size_t position_ = 0;
};

// The tip-of-the-day dialog's state.
class TipOfTheDay {
public:
    // text: the tips text, nullopt when the program has none.
    explicit TipOfTheDay(std::optional<std::string> text, WizardSettings settings = {});
    // Saves the position of the next tip.
    ~TipOfTheDay();
    TipOfTheDay(const TipOfTheDay&) = delete;
    TipOfTheDay& operator=(const TipOfTheDay&) = delete;

    bool ShowAtStartUp() const { return showAtStartUp_; }
    // Writes StartUp: 0 when shown at start-up, 1 when not.
    void SetShowAtStartUp(bool show);
    // The tip shown: the first one after the stored position, or the text of kNoTipsFile or
    // kTipsReadError; empty when the text holds no tip.
    const std::string& tip() const { return tip_; }
    // False without a tips text: Next Tip is disabled.
    bool HasTips() const { return reader_.has_value(); }
    // Shows the next tip (after writing StartUp from the box's state).
    void NextTip();

private:
    WizardSettings settings_;
    std::optional<CTipReader> reader_;
    bool showAtStartUp_ = true;
    std::string tip_;
};

// Whether the start-up check may show tips for this command line: not when the program was
// started for embedding or automation.
bool TipsAllowedAtStartUp(const std::vector<std::string>& arguments);

}  // namespace qv::wizard
