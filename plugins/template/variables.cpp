#include "variables.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>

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

bool VariableVocabulary::FindNextVariable(std::string_view text, size_t* start, size_t* end,
                                          std::string_view marks) const {
    std::string upper = AsciiToUpper(text);
    for (size_t i = 0; i < marks.size() && i < upper.size(); ++i) {
        if (marks[i]) upper[i] = '\x01';  // neither a "#" nor part of a word
    }
    for (const std::string& opener : openers_) {
        size_t open = upper.find(opener);
        if (open == std::string::npos) continue;
        size_t close = upper.find('#', open + opener.size());
        if (close == std::string::npos) continue;
        int number = 0;
        if (ClassifyVariable(std::string_view(upper).substr(open + 1, close - open - 1), &number) != kNotVariable &&
            number != -1) {
            *start = open;
            *end = close;
            return true;
        }
    }
    return false;
}

CVariablePass::CVariablePass(GenerationContext& context)
    : context_(context), vocabulary_(context.Pages()) {}

CVariablePass::~CVariablePass() {
    ReleaseLoadedPicture();
}

void CVariablePass::ReleaseLoadedPicture() {
    if (loaded_) loadedBy_->ReleaseImage(loaded_);
    loaded_ = nullptr;
    loadedIndex_ = -1;
}

bool CVariablePass::Apply(std::string& text) {
    size_t first = text.find('#');
    if (first == std::string::npos || first == text.rfind('#')) return false;
    bool replaced = false;
    for (int round = 0; round < kMaxSubstitutionRounds; ++round) {
        // Marks what the values of this round put in, for the next round.
        std::string inserted(text.size(), '\0');
        bool replacedInRound = false;
        size_t start = 0;
        size_t end = 0;
        while (vocabulary_.FindNextVariable(text, &start, &end, inserted)) {
            std::string variable = text.substr(start + 1, end - start - 1);
            int number = 0;
            int variableClass = vocabulary_.ClassifyVariable(variable, &number);
            std::string value = VariableValue(variableClass, variable, number, text);
            text.replace(start, end - start + 1, value);
            inserted.replace(start, end - start + 1, value.size(), '\1');
            replacedInRound = true;
        }
        if (!replacedInRound) break;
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
    if (loaded_ && loadedIndex_ == index) return loaded_;
    ReleaseLoadedPicture();
    IQuivera& host = context_.Host();
    IGraphicProcessor* processor = host.GetGraphicProcessor();
    const qv_string* path = host.GetImagePath(index);
    if (!processor || !path || path->IsEmpty()) return nullptr;
    StreamRef stream(host.OpenFileStream(*path, 0));
    if (!stream) return nullptr;
    // The header and the metadata only: no pixel is read or decoded for them.
    loaded_ = processor->CreateImage();
    loadedBy_ = processor;
    if (loaded_ && !loaded_->LoadMetadata(stream.get(), nullptr, nullptr)) ReleaseLoadedPicture();
    if (loaded_) loadedIndex_ = index;
    return loaded_;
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
