#include "template_description.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "paths.h"
#include "text.h"

namespace qv::tmpl {

namespace {

constexpr const char* kGeneral = "General";

struct TypeName {
    int Code;
    const char* Name;
};

constexpr TypeName kTypeNames[] = {
    {QV_INT, "QV_INT"},           {QV_INT_RANGE, "QV_INT_RANGE"},
    {QV_SLIDER, "QV_SLIDER"},     {QV_EDIT, "QV_EDIT"},
    {QV_COMBOBOX, "QV_COMBOBOX"}, {QV_LOCAL_FILE_PATH, "QV_LOCAL_FILE_PATH"},
    {QV_FILE, "QV_FILE"},         {QV_LOCAL_FOLDER, "QV_LOCAL_FOLDER"},
    {QV_URL, "QV_URL"},           {QV_COLOR, "QV_COLOR"},
    {QV_IMAGE, "QV_IMAGE"},       {QV_FONT, "QV_FONT"},
    {QV_SEPARATOR, "QV_SEPARATOR"},
};

// The font dialog starts from the logical font and shows effects; sizes 8 to 72.
constexpr uint32_t kFontDialogFlags = 0x40 | 0x100;
constexpr int kFontSizeMin = 8;
constexpr int kFontSizeMax = 72;
constexpr int kBoldWeight = 700;

QVParamValueInfo Entry(int kind, int number, std::string_view text = {}) {
    QVParamValueInfo entry;
    entry.Kind = kind;
    entry.Number = number;
    entry.String = std::string(text);
    return entry;
}

// A number written as the description's own section and key names write it: decimal digits
// without a sign or leading zeros.
std::optional<int> CanonicalNumber(std::string_view text) {
    if (text.empty() || text.size() > 10 || (text[0] == '0' && text.size() > 1)) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// The numbers n from first to last for which names holds prefix + n (prefix without regard to
// case), ascending and each once.
std::vector<int> NumberedNames(const std::vector<std::string>& names, std::string_view prefix, int first, int last) {
    std::vector<int> numbers;
    for (const std::string& name : names) {
        if (!AsciiStartsWithNoCase(name, prefix)) continue;
        std::optional<int> number = CanonicalNumber(std::string_view(name).substr(prefix.size()));
        if (number && *number >= first && *number <= last) numbers.push_back(*number);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// The value of up to two leading hexadecimal digits; 0 when there are none.
int HexPair(std::string_view text) {
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + std::min<size_t>(text.size(), 2), value, 16);
    return static_cast<int>(value);
}

// The leading hexadecimal digits of text as a 0xRRGGBB colour (only the low 24 bits count).
uint32_t LeadingHexRgb(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        uint32_t digit = 0;
        if (std::from_chars(&c, &c + 1, digit, 16).ec != std::errc()) break;
        value = (value << 4) | digit;
    }
    return value & 0xFFFFFFu;
}

// Text cut to at most size bytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string_view text, size_t size) {
    if (text.size() <= size) return std::string(text);
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return std::string(text.substr(0, size));
}

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int ParamTypeFromName(std::string_view name) {
    for (const TypeName& type : kTypeNames) {
        if (name == type.Name) return type.Code;
    }
    return -1;
}

int ParseHtmlColor(std::string_view text) {
    if (text.size() <= 6 || text[0] != '#') return 0;
    return HexPair(text.substr(1)) + 256 * HexPair(text.substr(3)) + 65536 * HexPair(text.substr(5));
}

TemplateDescription::TemplateDescription(const std::string& path)
    : path_(NormaliseSeparators(path)), profile_(IniProfile::FromFile(path_)) {
    size_t slash = path_.rfind('/');
    if (slash != std::string::npos) folder_ = path_.substr(0, slash + 1);
}

std::string TemplateDescription::General(std::string_view key, std::string_view defaultValue,
                                         size_t maxLength) const {
    return profile_.GetString(kGeneral, key, defaultValue, maxLength);
}

std::vector<TemplatePage> TemplateDescription::Pages() const {
    std::vector<TemplatePage> pages;
    // Beyond the number of sections the file holds at least one page is missing, so the pages
    // past it add nothing but more missing pages.
    int64_t sectionCount = static_cast<int64_t>(profile_.SectionNames().size());
    int count = static_cast<int>(std::min<int64_t>(profile_.GetInt(kGeneral, "NumPages", 0), sectionCount));
    for (int n = 1; n <= count; ++n) {
        std::string section = "Page" + std::to_string(n);
        TemplatePage page;
        page.Index = n - 1;
        page.Path = profile_.GetString(section, "Path", "");
        page.OutFileExtension = profile_.GetString(section, "OutFileExtension", "");
        page.NumParameters = profile_.GetInt(section, "NumParameters", 0);
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<HTMLQVParamInfo> TemplateDescription::Params() const {
    std::vector<HTMLQVParamInfo> params;
    const std::vector<std::string> sections = profile_.SectionNames();
    for (const TemplatePage& page : Pages()) {
        std::string prefix = "Page" + std::to_string(page.Index + 1) + "Param";
        for (int m : NumberedNames(sections, prefix, 1, page.NumParameters)) {
            HTMLQVParamInfo param;
            if (!ReadParam(prefix + std::to_string(m), &param)) continue;
            param.Id = static_cast<int>(params.size());
            params.push_back(std::move(param));
        }
    }
    return params;
}

bool TemplateDescription::ReadParam(std::string_view section, HTMLQVParamInfo* param) const {
    auto text = [&](std::string_view key, std::string_view defaultValue = {}) {
        return profile_.GetString(section, key, defaultValue);
    };
    auto number = [&](std::string_view key, int defaultValue = 0) { return profile_.GetInt(section, key, defaultValue); };

    int type = ParamTypeFromName(text("Type"));
    if (type < 0) return false;
    param->InternalName = text("Name");
    param->FriendlyName = text("DisplayName");
    param->Description = text("Description");
    param->Tag = text("Tag");
    param->Type = static_cast<QVParamType>(type);
    qv_vector<QVParamValueInfo>& values = param->Values;
    values.Clear();

    switch (type) {
    case QV_INT:
        values.PushBack(Entry(QV_VALUE_DEFAULT, number("DefaultValue")));
        break;
    case QV_INT_RANGE:
    case QV_SLIDER:
        values.PushBack(Entry(QV_VALUE_DEFAULT, number("DefaultValue")));
        values.PushBack(Entry(QV_VALUE_MIN, number("MinValue")));
        values.PushBack(Entry(QV_VALUE_MAX, number("MaxValue")));
        break;
    case QV_EDIT:
    case QV_LOCAL_FOLDER:
    case QV_URL:
        if (std::string value = text("DefaultValue"); !value.empty()) values.PushBack(Entry(QV_VALUE_DEFAULT, 0, value));
        break;
    case QV_COMBOBOX: {
        // NumValues counts the default entry too.
        int listed = number("NumValues");
        if (std::string value = text("DefaultValue"); !value.empty()) values.PushBack(Entry(QV_VALUE_DEFAULT, 0, value));
        if (listed < 2) break;
        for (int k : NumberedNames(profile_.KeyNames(section), "Value", 0, listed - 2)) {
            std::string value = text("Value" + std::to_string(k));
            if (!value.empty()) values.PushBack(Entry(QV_VALUE_ENUM, 0, value));
        }
        break;
    }
    case QV_LOCAL_FILE_PATH:
    case QV_FILE: {
        std::string file = text("DefaultValue");
        values.PushBack(Entry(QV_VALUE_DEFAULT, 0, file.empty() ? std::string() : JoinPath(folder_, NormaliseSeparators(file))));
        values.PushBack(Entry(QV_VALUE_INPUTED, 0, text("Destination")));
        values.PushBack(Entry(QV_VALUE_ENUM, 0, text("Extension", "All files (*.*)|*.*||")));
        break;
    }
    case QV_COLOR:
        if (std::string value = text("DefaultValue"); !value.empty()) values.PushBack(Entry(QV_VALUE_DEFAULT, ParseHtmlColor(value)));
        break;
    case QV_FONT: {
        std::string face = text("DefaultFace", "Verdana");
        std::string color = text("DefaultColor", "#ffffff");
        if (face.empty() || color.empty()) break;
        auto font = QVFontBlockRef(QVFontBlock{});
        int size = number("DefaultSize", 1);
        font->iPointSize = ClampToInt(int64_t{size} * 10);
        font->lfHeight = ClampToInt(-int64_t{MulDiv(size, 96, 72)});
        size_t hash = color.find('#');
        font->rgbColors = RgbToColorRef(LeadingHexRgb(hash == std::string::npos ? color : color.substr(hash + 1)));
        if (text("DefaultWeight", "regular") == "bold") font->lfWeight = kBoldWeight;
        if (text("DefaultStyle", "regular") == "italic") font->lfItalic = 1;
        font->Flags = kFontDialogFlags;
        font->nSizeMin = kFontSizeMin;
        font->nSizeMax = kFontSizeMax;
        font->lfFaceName = CutUtf8(face, QVFontBlock::kFaceNameSize - 1);
        QVParamValueInfo entry = Entry(QV_VALUE_DEFAULT, 0);
        entry.FontBlock = std::move(font);
        values.PushBack(entry);
        break;
    }
    default:  // QV_IMAGE and QV_SEPARATOR carry no value
        break;
    }
    return true;
}

}  // namespace qv::tmpl
