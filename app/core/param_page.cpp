#include "param_page.h"

#include "string_table.h"
#include "text.h"

namespace qv::wizard {

namespace {

bool IsCurrentKind(int kind) {
    return kind == QV_VALUE_DEFAULT || kind == QV_VALUE_INPUTED;
}

QVParamValueInfo* FindCurrent(QVParamInfo& param) {
    for (QVParamValueInfo& value : param.Values)
        if (IsCurrentKind(value.Kind)) return &value;
    return nullptr;
}

bool SameFont(const QVFontBlockRef& a, const QVFontBlockRef& b) {
    if (!a || !b) return !a == !b;
    return a->ToBinary() == b->ToBinary();
}

bool SameValue(QVParamType type, const QVParamValueInfo& a, const QVParamValueInfo& b) {
    switch (type) {
    case QV_INT_RANGE:
    case QV_COLOR:
    case QV_SLIDER:
        return a.Number == b.Number;
    case QV_EDIT:
    case QV_COMBOBOX:
    case QV_LOCAL_FILE_PATH:
    case QV_LOCAL_FOLDER:
    case QV_FILE:
        return a.String.str() == b.String.str();
    case QV_FONT:
        return SameFont(a.FontBlock, b.FontBlock);
    default:
        return true;
    }
}

// Digits and dots, with one leading minus.
bool IsNumberText(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.') return false;
    return true;
}

// Reads the row's input into a value entry; true when it changed.
bool ReadParamValue(QVParamInfo& param, QVParamValueInfo& value, const ParamInput& input) {
    switch (param.Type) {
    case QV_INT:
    case QV_INT_RANGE:
    case QV_SLIDER: {
        int number = param.Type == QV_SLIDER ? input.number : AtoI(input.text);
        bool changed = value.Number != number;
        value.Number = number;
        return changed;
    }
    case QV_EDIT:
    case QV_LOCAL_FOLDER:
    case QV_URL:
    case QV_STRING:
    case QV_COMBOBOX:
    case QV_LOCAL_FILE_PATH:
    case QV_FILE: {
        bool changed = !AsciiEqualsNoCase(value.String.view(), input.text);
        value.String = input.text.c_str();
        bool file = param.Type == QV_LOCAL_FILE_PATH || param.Type == QV_FILE;
        if (file && !input.text.empty() && param.Values.size() > 1 && !param.Values[1].String.IsEmpty()) {
            QVParamValueInfo& destination = param.Values[1];
            destination.String = DestinationWithExtension(destination.String.view(), input.text).c_str();
        }
        return changed;
    }
    default:  // colour and font are stored by their choosers; image and yes/no rows have no input
        return false;
    }
}

QVParamValueInfo& UserValue(QVParamInfo& param) {
    if (QVParamValueInfo* found = FindCurrent(param)) {
        found->Kind = QV_VALUE_INPUTED;
        return *found;
    }
    QVParamValueInfo fresh;
    fresh.Kind = QV_VALUE_INPUTED;
    param.Values.PushBack(fresh);
    return param.Values[param.Values.size() - 1];
}

}  // namespace

const QVParamValueInfo* CurrentValue(const QVParamInfo& param) {
    for (const QVParamValueInfo& value : param.Values)
        if (IsCurrentKind(value.Kind)) return &value;
    return nullptr;
}

int ValueOfKind(const QVParamInfo& param, int kind, int fallback) {
    for (const QVParamValueInfo& value : param.Values)
        if (value.Kind == kind) return value.Number;
    return fallback;
}

ParamRange RangeOf(const QVParamInfo& param, ParamRange defaults) {
    return {ValueOfKind(param, QV_VALUE_MIN, defaults.minimum), ValueOfKind(param, QV_VALUE_MAX, defaults.maximum)};
}

ParamList ListOf(const QVParamInfo& param) {
    ParamList list;
    for (const QVParamValueInfo& value : param.Values) {
        if (!IsCurrentKind(value.Kind) && value.Kind != QV_VALUE_ENUM) continue;
        if (IsCurrentKind(value.Kind)) list.selected = static_cast<int>(list.entries.size());
        list.entries.push_back(value.String.str());
    }
    return list;
}

bool ParamsDiffer(const qv_vector<QVParamInfo>& a, const qv_vector<QVParamInfo>& b) {
    if (a.size() != b.size()) return true;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].InternalName.str() != b[i].InternalName.str()) return true;
        const QVParamValueInfo* valueA = CurrentValue(a[i]);
        const QVParamValueInfo* valueB = CurrentValue(b[i]);
        if (!valueA != !valueB) return true;
        if (valueA && !SameValue(a[i].Type, *valueA, *valueB)) return true;
    }
    return false;
}

bool ValidateParamValue(const QVParamInfo& param, std::string_view text) {
    switch (param.Type) {
    case QV_INT:
        return IsNumberText(text);
    case QV_INT_RANGE: {
        if (!IsNumberText(text)) return false;
        ParamRange range = RangeOf(param, {0, 0});
        int value = AtoI(text);
        return range.minimum <= value && value <= range.maximum;
    }
    case QV_EDIT:
    case QV_STRING: {
        // A text the theme itself leaves empty may stay empty.
        const QVParamValueInfo* theirs = nullptr;
        for (const QVParamValueInfo& value : param.Values)
            if (value.Kind == QV_VALUE_DEFAULT && !theirs) theirs = &value;
        return !text.empty() || !theirs || theirs->String.IsEmpty();
    }
    default:
        return true;
    }
}

bool StoreParamValue(QVParamInfo& param, const ParamInput& input) {
    if (param.Type == QV_COMBOBOX && FindCurrent(param)) {
        QVParamValueInfo* previous = FindCurrent(param);
        previous->Kind = QV_VALUE_ENUM;
        QVParamValueInfo* chosen = nullptr;
        for (QVParamValueInfo& value : param.Values)
            if (value.Kind == QV_VALUE_ENUM && AsciiEqualsNoCase(value.String.view(), input.text)) {
                chosen = &value;
                break;
            }
        if (!chosen) chosen = &param.Values[param.Values.size() - 1];
        chosen->Kind = QV_VALUE_INPUTED;
        bool moved = chosen != previous;
        return ReadParamValue(param, *chosen, input) || moved;
    }
    if (param.Type == QV_COLOR || param.Type == QV_FONT || param.Type == QV_IMAGE || param.Type == QV_BOOL ||
        param.Type == QV_SEPARATOR)
        return false;
    return ReadParamValue(param, UserValue(param), input);
}

bool StoreChosenColor(QVParamInfo& param, int colorRef) {
    QVParamValueInfo& value = UserValue(param);
    bool changed = value.Number != colorRef;
    value.Number = colorRef;
    return changed;
}

bool StoreChosenFont(QVParamInfo& param, const QVFontBlock& font) {
    QVParamValueInfo& value = UserValue(param);
    QVFontBlockRef chosen(font);  // a block of its own: copies of the list share the old one
    bool changed = !SameFont(value.FontBlock, chosen);
    value.FontBlock = chosen;
    return changed;
}

std::string DestinationWithExtension(std::string_view destination, std::string_view chosen) {
    size_t slash = chosen.find_last_of("/\\");
    std::string_view chosenName = slash == std::string_view::npos ? chosen : chosen.substr(slash + 1);
    size_t chosenDot = chosenName.rfind('.');
    if (chosenDot == std::string_view::npos) return std::string(destination);
    std::string_view stem = destination.substr(0, destination.rfind('.'));
    return std::string(stem) + std::string(chosenName.substr(chosenDot));
}

void StoreImageSettings(const qv_vector<QVParamInfo>& params, const WizardSettings& settings) {
    for (const QVParamInfo& param : params) {
        if (AsciiEqualsNoCase(param.InternalName.view(), LoadString(text::kJpegQualityName))) {
            if (param.Values.size() > 2) settings.Set(setting::JPEGQuality, param.Values[2].Number);
        } else if (AsciiEqualsNoCase(param.InternalName.view(), LoadString(text::kInterpolationModeName))) {
            std::string mode;
            for (const QVParamValueInfo& value : param.Values)
                if (value.Kind == QV_VALUE_INPUTED) mode = value.String.str();
            settings.Set(setting::InterpolationMode, mode == "Bicubic" ? 7 : mode == "Bilinear" ? 6 : 5);
        }
    }
}

}  // namespace qv::wizard
