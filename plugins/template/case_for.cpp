#include "case_for.h"

#include <optional>
#include <string>

#include "param_text.h"
#include "plugin_exception.h"
#include "text.h"

namespace qv::tmpl {

namespace {

// The nodes below element, each counted.
long long ContentNodes(const TiXmlElement& element) {
    long long count = 0;
    for (const TiXmlNode* node = element.FirstChild(); node; node = NextInSubtree(node, element)) ++count;
    return count;
}

// An integer attribute as the XML model reads it (decimal, else hexadecimal); absent or not a
// number, the default stays.
int IntAttribute(const TiXmlElement& element, std::string_view name, int fallback) {
    int value = fallback;
    element.QueryIntAttribute(name, &value);
    return value;
}

}  // namespace

const QVParamInfo* FindParamByName(const qv_vector<QVParamInfo>& params, std::string_view name) {
    for (const QVParamInfo& param : params) {
        if (AsciiEqualsNoCase(param.InternalName.view(), name)) return &param;
    }
    return nullptr;
}

void ReplaceInSubtree(TiXmlNode& node, std::string_view search, std::string_view replacement) {
    if (search.empty()) return;
    for (TiXmlNode* current = &node; current; current = NextInSubtree(current, node)) {
        if (TiXmlElement* element = current->ToElement()) {
            for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
                std::string value = attribute->Value();
                if (ReplaceAll(value, search, replacement)) attribute->SetValue(value);
            }
        } else {
            std::string value = current->ValueStr();
            if (ReplaceAll(value, search, replacement)) current->SetValue(value);
        }
    }
}

bool CCaseForRule::Apply(TiXmlElement& element, TiXmlNode** resume) {
    switch (FindElementCode(element.ValueStr())) {
        case ElementCode::Case: return ApplyCase(element, resume);
        case ElementCode::For: return ApplyFor(element, resume);
        default: return false;
    }
}

bool CCaseForRule::ApplyCase(TiXmlElement& element, TiXmlNode** resume) const {
    const TiXmlAttribute* first = element.FirstAttribute();
    if (!first) return false;
    bool kept;
    if (const QVParamInfo* param = FindParamByName(params_, first->Name())) {
        std::string value;
        FormatPlainValue(*param, &value);
        kept = AsciiEqualsNoCase(value, first->Value());
    } else {
        const char* index = element.Attribute("index");
        std::optional<int> position = index ? ParseInt(index) : std::nullopt;
        if (!position) return false;
        long long albumIndex = static_cast<long long>(cursor_.PassStart()) + *position;
        bool exists = *position >= 0 && albumIndex < cursor_.PictureCount();
        const char* img = element.Attribute("IMG");
        kept = img && AsciiEqualsNoCase(img, "valid") ? exists : !exists;
    }
    *resume = kept ? UnwrapElement(element) : RemoveElement(element);
    return true;
}

bool CCaseForRule::ApplyFor(TiXmlElement& element, TiXmlNode** resume) {
    const char* index = element.Attribute("INDEX");
    if (!index) return false;
    const std::string loopName = index;
    const int start = IntAttribute(element, "START", 0);
    const int diff = IntAttribute(element, "DIFF", 0);
    const int step = IntAttribute(element, "STEP", 1);
    // In 64 bits, so that neither END nor the loop value can overflow.
    long long end = IntAttribute(element, "END", 0);
    if (end == 0 && diff > 0) end = start + static_cast<long long>(diff) * step;

    // A STEP of 0 or less would never reach END.
    const long long copies = step > 0 && start < end ? (end - start + step - 1) / step : 0;
    const long long nodesPerCopy = ContentNodes(element);
    if (nodesPerCopy > 0 && copies > (kMaxRepeatedNodes - repeatedNodes_) / nodesPerCopy) {
        throw PluginException(kTemplateParseError,
                              "FOR repeats more than " + std::to_string(kMaxRepeatedNodes) + " nodes on one page");
    }
    repeatedNodes_ += copies * nodesPerCopy;

    TiXmlNode* parent = element.Parent();
    TiXmlNode* first = nullptr;
    for (long long copy = 0; nodesPerCopy > 0 && copy < copies; ++copy) {
        const std::string number = std::to_string(start + copy * step);
        for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
            TiXmlNode* inserted = parent->InsertBeforeChild(&element, *child);
            ReplaceInSubtree(*inserted, loopName, number);
            if (!first) first = inserted;
        }
    }
    TiXmlNode* next = RemoveElement(element);
    *resume = first ? first : next;
    return true;
}

}  // namespace qv::tmpl
