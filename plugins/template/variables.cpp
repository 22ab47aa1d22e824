#include "variables.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <utility>

#include "album_page.h"
#include "generation_context.h"
#include "plain_image.h"
#include "plugin_exception.h"
#include "qv_string.h"
#include "stream.h"
#include "text.h"
#include "tokenizer.h"

namespace qv::tmpl {

namespace {

constexpr const char* kStructError = "Error in struct parameter";

// The fixed words in the order FindNextVariable tries them.
constexpr std::string_view kVariableWords[] = {"IMG", "NAME", "FOLDER", "DESCRIPTION", "INDEX", "INFO", "EXIF", "UNIQID"};

// The classes of the fixed words in the order ClassifyVariable tests them.
struct WordClass {
    std::string_view Word;
    int Class;
};
constexpr WordClass kWordClasses[] = {
    {"IMG", kPictureFile},         {"NAME", kPictureTitle},         {"INDEX", kAlbumPosition},
    {"FOLDER", kPictureFolder},    {"DESCRIPTION", kPictureDescription}, {"UNIQID", kFingerprint},
    {"INFO", kPictureInfo},        {"EXIF", kExifText},
};

struct ExifRow {
    std::string_view Name;
    int Tag;  // 0: the number in parentheses
};
constexpr ExifRow kExifTable[] = {
    {"date", 0x9003},  {"time", 0x9003},    {"comment", 0x9286}, {"iso", 0x8827},
    {"camera", 0x010F}, {"model", 0x0110},  {"focallength", 0x920A}, {"shutter", 0x9201},
    {"flash", 0x9209}, {"aperture", 0x9202}, {"custom", 0},
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int64_t Clamped(int64_t value) {
    return std::clamp<int64_t>(value, INT_MIN, INT_MAX);
}

// A run of digits as a number, the largest int beyond the int range.
int DigitsValue(std::string_view digits) {
    int64_t value = 0;
    for (char c : digits) value = std::min<int64_t>(value * 10 + (c - '0'), INT_MAX);
    return static_cast<int>(value);
}

// EXIF texts come from picture files: flattened, and kept from being read as markup.
std::string EscapedExifText(std::string_view text) {
    std::string escaped;
    for (char c : FlattenPictureText(text)) {
        switch (c) {
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '&': escaped += "&amp;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// A description flattened line by line, its line breaks written the flavour's way.
std::string DescriptionText(std::string_view description, std::string_view lineBreak) {
    std::string text;
    for (size_t start = 0;;) {
        size_t end = description.find("\r\n", start);
        text += FlattenPictureText(description.substr(start, end - start));
        if (end == std::string_view::npos) return text;
        text += lineBreak;
        start = end + 2;
    }
}

}  // namespace

int ParseImageNumber(std::string_view variable) {
    size_t digits = variable.size();
    while (digits > 0 && IsDigit(variable[digits - 1])) --digits;
    if (digits < variable.size()) return DigitsValue(variable.substr(digits));
    if (!variable.empty() && (variable.back() == '+' || variable.back() == '-')) return 0;
    return -1;
}

std::string FlattenPictureText(std::string_view text) {
    std::string flat(text);
    for (char& c : flat) {
        if (c == '"' || c == '\n' || c == '\t' || c == '\r') c = ' ';
    }
    return flat;
}

bool ResolvePageNumber(std::string_view variable, int passNumber, int* number) {
    CTokenizer tokenizer("+-");
    tokenizer.Tokenize(variable);
    const std::vector<Token>& tokens = tokenizer.Tokens();
    if (tokens.size() == 1) {
        *number = ParseImageNumber(variable);
        return *number >= 0;
    }
    // Read from the end: "+3" adds 3, "-3" subtracts it, and each further "+" or "-" directly
    // after the same bare sign adds or subtracts 1 ("++" is one more).
    int64_t value = passNumber;
    int pending = -1;  // none
    char bareSign = 0;
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        const std::string& text = token->Text;
        if (!text.empty() && std::all_of(text.begin(), text.end(), IsDigit)) {
            pending = DigitsValue(text);
            bareSign = 0;
        } else if (text == "+" || text == "-") {
            int sign = text == "+" ? 1 : -1;
            if (pending >= 0) {
                value = Clamped(value + int64_t{sign} * pending);
                pending = -1;
                bareSign = 0;
            } else {
                if (bareSign == text[0]) value = Clamped(value + sign);
                bareSign = text[0];
            }
        } else {
            bareSign = 0;
        }
    }
    *number = static_cast<int>(value);
    return true;
}

VariableVocabulary::VariableVocabulary(const std::vector<TemplatePage>& pages) {
    for (std::string_view word : kVariableWords) openers_.push_back(std::string(1, '#').append(word));
    for (const TemplatePage& page : pages) {
        std::string name = AsciiToUpper(PageBaseName(page));
        // A page without a name would make every "#...#" a page variable.
        if (name.empty()) continue;
        pageNames_.push_back(name);
        openers_.push_back(std::string(1, '#').append(name));
    }
}

int VariableVocabulary::ClassifyVariable(std::string_view variable, int* number) const {
    *number = ParseImageNumber(variable);
    std::string upper = AsciiToUpper(variable);
    for (const WordClass& word : kWordClasses) {
        if (upper.starts_with(word.Word)) return word.Class;
    }
    for (const std::string& page : pageNames_) {
        if (upper.starts_with(page)) return kPageFile;
    }
    return kNotVariable;
}

bool VariableVocabulary::FindNextVariable(std::string_view text, size_t* start, size_t* end) const {
    return CVariableRound(*this, std::string(text)).Next(start, end);
}

CVariableRound::CVariableRound(const VariableVocabulary& vocabulary, std::string text)
    : openers_(vocabulary.Openers()), text_(std::move(text)), size_(text_.size()) {
    const std::string upper = AsciiToUpper(text_);
    for (const std::string& opener : openers_) {
        std::vector<size_t>& found = occurrences_.emplace_back();
        for (size_t at = upper.find(opener); at != std::string::npos; at = upper.find(opener, at + 1)) found.push_back(at);
    }
    firsts_.assign(openers_.size(), 0);
    for (size_t at = text_.find('#'); at != std::string::npos; at = text_.find('#', at + 1)) hashes_.push_back(at);
    nextHash_.resize(hashes_.size() + 1);
    for (size_t i = 0; i < nextHash_.size(); ++i) nextHash_[i] = i;
}

bool CVariableRound::AnyReplaced(size_t from, size_t to) const {
    auto after = replaced_.lower_bound(to);
    if (after == replaced_.begin()) return false;
    return std::prev(after)->second.End >= from;
}

size_t CVariableRound::NextHash(size_t from) {
    size_t i = static_cast<size_t>(std::lower_bound(hashes_.begin(), hashes_.end(), from) - hashes_.begin());
    size_t live = i;
    while (nextHash_[live] != live) live = nextHash_[live];
    // Every "#" passed over leads straight to the live one from now on.
    while (nextHash_[i] != i) {
        const size_t next = nextHash_[i];
        nextHash_[i] = live;
        i = next;
    }
    return live;
}

bool CVariableRound::Next(size_t* start, size_t* end) {
    for (size_t word = 0; word < openers_.size(); ++word) {
        const std::vector<size_t>& found = occurrences_[word];
        const size_t length = openers_[word].size();
        size_t& first = firsts_[word];
        while (first < found.size() && AnyReplaced(found[first], found[first] + length)) ++first;
        if (first == found.size()) continue;
        // Only the first occurrence of a word counts; the variable ends at the next "#".
        const size_t open = found[first];
        const size_t hash = NextHash(open + length);
        if (hash == hashes_.size()) continue;
        const size_t close = hashes_[hash];
        // A variable with a number: digits, "+" or "-" right before the closing "#".
        const char last = text_[close - 1];
        if (AnyReplaced(close - 1, close) || !(IsDigit(last) || last == '+' || last == '-')) continue;
        *start = open;
        *end = close;
        return true;
    }
    return false;
}

std::string CVariableRound::Reading(size_t from, size_t to) const {
    std::string text;
    size_t at = from;
    for (auto it = replaced_.lower_bound(from); it != replaced_.end() && it->first < to; ++it) {
        text.append(text_, at, it->first - at);
        text += it->second.Value;
        at = it->second.End + 1;
    }
    text.append(text_, at, to - at);
    return text;
}

std::string CVariableRound::Between(size_t start, size_t end) const {
    return Reading(start + 1, end);
}

std::string CVariableRound::Text() const {
    return Reading(0, text_.size());
}

void CVariableRound::Replace(size_t start, size_t end, std::string value) {
    // Replacements between the two "#" go with the variable.
    size_t reading = end - start + 1;
    for (auto it = replaced_.lower_bound(start); it != replaced_.end() && it->first < end;) {
        reading = reading - (it->second.End - it->first + 1) + it->second.Value.size();
        it = replaced_.erase(it);
    }
    for (size_t hash = NextHash(start); hash < hashes_.size() && hashes_[hash] <= end; hash = NextHash(hashes_[hash] + 1))
        nextHash_[hash] = hash + 1;
    size_ = size_ - reading + value.size();
    replaced_.emplace(start, Replacement{end, std::move(value)});
}

CVariablePass::CVariablePass(GenerationContext& context)
    : context_(context), vocabulary_(context.Pages()) {}

void CVariablePass::ReleaseLoadedPicture() {
    loaded_.reset();
    loadedIndex_ = -1;
}

bool CVariablePass::Apply(std::string& text, size_t limit) {
    size_t first = text.find('#');
    if (first == std::string::npos || first == text.rfind('#')) return false;
    bool replaced = false;
    for (int round = 0; round < kMaxSubstitutionRounds && text.size() <= limit; ++round) {
        CVariableRound variables(vocabulary_, text);
        bool replacedInRound = false;
        size_t start = 0;
        size_t end = 0;
        while (variables.Size() <= limit && variables.Next(&start, &end)) {
            std::string variable = variables.Between(start, end);
            int number = 0;
            int variableClass = vocabulary_.ClassifyVariable(variable, &number);
            variables.Replace(start, end, VariableValue(variableClass, variable, number, text));
            replacedInRound = true;
        }
        if (!replacedInRound) break;
        text = variables.Text();
        replaced = true;
    }
    return replaced;
}

std::string CVariablePass::VariableValue(int variableClass, std::string_view variable, int number,
                                         const std::string& text) {
    // A page variable takes a picture only when it names another page's page of a picture.
    if (variableClass == kPageFile) return PageFileValue(variable, number, text);
    QVImageInfo picture;
    context_.Cursor().Fetch(number, &picture);
    const bool real = picture.Index >= 0;
    switch (variableClass) {
        case kPictureFile: return PictureFileValue(picture);
        case kPictureTitle: return FlattenPictureText(picture.Name.view());
        case kPictureFolder: return FlattenPictureText(picture.Album.view());
        case kPictureDescription: return DescriptionText(picture.Description.view(), context_.Flavour().LineBreak);
        case kAlbumPosition: return real ? std::to_string(picture.Index) : std::string();
        case kFingerprint: {
            if (!real) return context_.Host().GetImageID(picture.Index);
            PictureFacts& facts = facts_[picture.Index];
            if (!facts.Fingerprint) facts.Fingerprint = context_.Host().GetImageID(picture.Index);
            return *facts.Fingerprint;
        }
        case kPictureInfo: return real ? InfoValue(variable, picture.Index) : std::string();
        case kExifText: return real ? ExifValue(variable, picture.Index) : std::string();
        default: return std::string();
    }
}

std::string CVariablePass::PictureFileValue(const QVImageInfo& picture) {
    if (picture.Index < 0) return context_.Cursor().Placeholder();
    IQuivera& host = context_.Host();
    const qv_string* extension = host.GetImageExtension(picture.Index);
    std::string name = "src/" + std::to_string(picture.Index) + "." + (extension ? extension->str() : "jpg");
    if (host.SetProgress(context_.ProgressPercent(), ("Transfering " + name).c_str())) {
        throw PluginException(kCancelledByUser);
    }
    PictureFacts& facts = facts_[picture.Index];
    if (!facts.Copied) {
        // A failed copy shows as a missing picture in the page.
        host.CopyImageTo(picture.Index, qv_string(name.c_str()));
        facts.Copied = true;
    }
    return name;
}

std::string CVariablePass::PageFileValue(std::string_view variable, int number, const std::string& text) {
    const std::vector<TemplatePage>& pages = context_.Pages();
    const std::string& baseName = context_.PageBaseName();
    if (!baseName.empty() && AsciiStartsWithNoCase(variable, baseName)) {
        int pass = 0;
        if (!ResolvePageNumber(variable, context_.PassNumber(), &pass)) throw PluginException(kTemplateParseError, text);
        return AlbumPageName(pages[static_cast<size_t>(context_.CurrentPage())], pass);
    }
    QVImageInfo picture;
    context_.Cursor().Fetch(number, &picture);
    if (picture.Index < 0) return std::string();
    for (const TemplatePage& page : pages) {
        std::string name = PageBaseName(page);
        if (!name.empty() && AsciiStartsWithNoCase(variable, name)) return AlbumPageName(page, picture.Index);
    }
    return std::string();
}

CVariablePass::PictureFacts* CVariablePass::ReadablePicture(int index) {
    PictureFacts& facts = facts_[index];
    if (!facts.Examined) {
        facts.Examined = true;
        if (IPlainImage* image = LoadedPicture(index)) {
            facts.Readable = true;
            facts.Width = image->GetWidth();
            facts.Height = image->GetHeight();
        }
    }
    return facts.Readable ? &facts : nullptr;
}

IPlainImage* CVariablePass::LoadedPicture(int index) {
    if (loaded_ && loadedIndex_ == index) return loaded_.get();
    ReleaseLoadedPicture();
    IQuivera& host = context_.Host();
    IGraphicProcessor* processor = host.GetGraphicProcessor();
    const qv_string* path = host.GetImagePath(index);
    if (!processor || !path || path->IsEmpty()) return nullptr;
    StreamRef stream(host.OpenFileStream(*path, 0));
    if (!stream) return nullptr;
    // The header and the metadata only: no pixel is read or decoded for them.
    loaded_ = ImageRef(processor->CreateImage());
    if (loaded_ && !loaded_->LoadMetadata(stream.get(), nullptr, nullptr)) ReleaseLoadedPicture();
    if (loaded_) loadedIndex_ = index;
    return loaded_.get();
}

std::string CVariablePass::InfoValue(std::string_view variable, int index) {
    PictureFacts* facts = ReadablePicture(index);
    if (!facts) return std::string();
    if (variable.find("width") != std::string_view::npos) return std::to_string(facts->Width);
    if (variable.find("height") != std::string_view::npos) return std::to_string(facts->Height);
    if (variable.find("filesize") != std::string_view::npos) {
        if (!facts->FileSize) {
            const qv_string* path = context_.Host().GetImagePath(index);
            std::error_code error;
            uintmax_t bytes = path ? std::filesystem::file_size(path->str(), error) : 0;
            facts->FileSize = error ? 0 : static_cast<int64_t>(std::min<uintmax_t>(bytes, INT64_MAX - 512));
        }
        return std::to_string((*facts->FileSize + 512) / 1024) + " Kb";
    }
    return kStructError;
}

std::string CVariablePass::ExifValue(std::string_view variable, int index) {
    PictureFacts* facts = ReadablePicture(index);
    if (!facts) return std::string();
    for (const ExifRow& row : kExifTable) {
        if (variable.find(row.Name) == std::string_view::npos) continue;
        int tag = row.Tag;
        if (tag == 0) {
            size_t open = variable.find('(');
            size_t close = variable.find(')');
            if (open == std::string_view::npos || close == std::string_view::npos || close < open) return kStructError;
            tag = AtoI(variable.substr(open + 1, close - open - 1));
            if (tag == 0) return kStructError;
        }
        auto known = facts->ExifTexts.find(tag);
        if (known == facts->ExifTexts.end()) {
            IPlainImage* image = LoadedPicture(index);
            const char* raw = image ? image->GetExifTag(tag) : nullptr;
            known = facts->ExifTexts.emplace(tag, EscapedExifText(raw ? raw : "")).first;
        }
        return known->second;
    }
    return kStructError;
}

}  // namespace qv::tmpl
