#include "tips.h"

#include "string_table.h"
#include "text.h"

namespace qv::wizard {

namespace {

constexpr size_t kMaxLineLength = 999;

bool IsComment(std::string_view line) {
    switch (line.front()) {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case ';': return true;
    default: return false;
    }
}

}  // namespace

bool CTipReader::Seek(int64_t position) {
    if (position < 0) return false;
    position_ = std::min(static_cast<size_t>(position), text_.size());
    return true;
}

std::string_view CTipReader::ReadLine() {
    std::string_view rest = std::string_view(text_).substr(position_);
    size_t end = rest.find('\n');
    size_t length = std::min(end == std::string_view::npos ? rest.size() : end + 1, kMaxLineLength);
    position_ += length;
    return rest.substr(0, length);
}

std::optional<std::string> CTipReader::Next() {
    bool rewound = false;
    for (;;) {
        if (position_ >= text_.size()) {
            if (rewound) return std::nullopt;  // a whole pass without a tip
            position_ = 0;
            rewound = true;
            continue;
        }
        std::string_view line = ReadLine();
        if (!IsComment(line)) return std::string(line);
    }
}

TipOfTheDay::TipOfTheDay(std::optional<std::string> text, WizardSettings settings) : settings_(std::move(settings)) {
    showAtStartUp_ = settings_.Get(setting::TipStartUp) == 0;
    if (!text) {
        tip_ = LoadString(text::kNoTipsFile);
        return;
    }
    reader_.emplace(std::move(*text));
    if (!reader_->Seek(settings_.Get(setting::TipFilePos))) {
        tip_ = LoadString(text::kTipsReadError);
        return;
    }
    tip_ = reader_->Next().value_or("");
}

TipOfTheDay::~TipOfTheDay() {
    if (reader_) settings_.Set(setting::TipFilePos, static_cast<int>(reader_->position()));
}

void TipOfTheDay::SetShowAtStartUp(bool show) {
    showAtStartUp_ = show;
    settings_.Set(setting::TipStartUp, show ? 0 : 1);
}

void TipOfTheDay::NextTip() {
    SetShowAtStartUp(showAtStartUp_);
    if (reader_) tip_ = reader_->Next().value_or("");
}

bool TipsAllowedAtStartUp(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) continue;
        std::string_view name = std::string_view(argument).substr(1);
        if (AsciiEqualsNoCase(name, "Embedding") || AsciiEqualsNoCase(name, "Automation")) return false;
    }
    return true;
}

}  // namespace qv::wizard
