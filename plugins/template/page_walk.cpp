#include "page_walk.h"

#include <string_view>
#include <utility>

#include "text.h"

namespace qv::tmpl {

namespace {

class CNavigationRule final : public IElementRule {
public:
    CNavigationRule(bool hasPrevious, bool hasNext) : hasPrevious_(hasPrevious), hasNext_(hasNext) {}

    bool Apply(TiXmlElement& element, TiXmlNode** resume) override {
        bool kept;
        switch (FindElementCode(element.ValueStr())) {
            case ElementCode::Previous: kept = hasPrevious_; break;
            case ElementCode::NoPrevious: kept = !hasPrevious_; break;
            case ElementCode::Next: kept = hasNext_; break;
            case ElementCode::NoNext: kept = !hasNext_; break;
            default: return false;
        }
        *resume = kept ? UnwrapElement(element) : RemoveElement(element);
        return true;
    }

private:
    bool hasPrevious_;
    bool hasNext_;
};

}  // namespace

ElementCode FindElementCode(std::string_view name) {
    struct Entry {
        std::string_view Name;
        ElementCode Code;
    };
    static constexpr Entry kElementTable[] = {
        {"PREVIOUS", ElementCode::Previous}, {"NOPREVIOUS", ElementCode::NoPrevious}, {"NEXT", ElementCode::Next},
        {"NONEXT", ElementCode::NoNext},     {"CASE", ElementCode::Case},             {"FOR", ElementCode::For},
        {"head", ElementCode::Head},         {"PREPROCESS", ElementCode::Preprocess},
    };
    for (const Entry& entry : kElementTable) {
        if (AsciiEqualsNoCase(name, entry.Name)) return entry.Code;
    }
    return ElementCode::Other;
}

void CPageWalk::AddTextPass(std::unique_ptr<ITextPass> pass) {
    passes_.push_back(std::move(pass));
}

void CPageWalk::AddElementRule(std::unique_ptr<IElementRule> rule) {
    rules_.push_back(std::move(rule));
}

bool CPageWalk::ApplyPasses(std::string& text) {
    if (passes_.empty() || overgrown_ || text.find('#') == std::string::npos) return false;
    const size_t before = text.size();
    const size_t limit = before + (allowance_ - grown_);
    bool changed = false;
    for (const std::unique_ptr<ITextPass>& pass : passes_) {
        if (pass->Apply(text, limit)) changed = true;
        if (text.size() > limit) {
            overgrown_ = true;
            return changed;
        }
    }
    if (text.size() > before) grown_ += text.size() - before;
    return changed;
}

bool CPageWalk::ApplyElementRules(TiXmlElement& element, TiXmlNode** resume) {
    for (const std::unique_ptr<IElementRule>& rule : rules_) {
        if (rule->Apply(element, resume)) return true;
    }
    return false;
}

namespace {

// The bytes of every attribute value and every other node's text in the tree below root.
size_t TextBytes(const TiXmlNode& root) {
    size_t bytes = 0;
    for (const TiXmlNode* node = &root; node; node = NextInSubtree(node, root)) {
        if (const TiXmlElement* element = node->ToElement()) {
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
                bytes += std::string_view(attribute->Value()).size();
        } else if (!node->ToDocument()) {
            bytes += node->ValueStr().size();
        }
    }
    return bytes;
}

}  // namespace

bool CPageWalk::WalkPageNode(TiXmlNode& root) {
    for (const std::unique_ptr<IElementRule>& rule : rules_) rule->BeginWalk();
    allowance_ = kSubstitutionGrowth + kGrowthPerPageByte * TextBytes(root);
    grown_ = 0;
    overgrown_ = false;
    TiXmlNode* node = &root;
    while (node) {
        if (TiXmlElement* element = node->ToElement()) {
            for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
                std::string value = attribute->Value();
                if (ApplyPasses(value)) attribute->SetValue(value);
            }
            if (overgrown_) return false;
            TiXmlNode* parent = element->Parent();
            TiXmlNode* resume = nullptr;
            if (element != &root && parent && ApplyElementRules(*element, &resume)) {
                // Without a node in its place the walk goes on after the parent's children.
                node = resume ? resume : NextAfterSubtree(parent, root);
                continue;
            }
        } else if (!node->ToDocument()) {
            std::string value = node->ValueStr();
            if (ApplyPasses(value)) node->SetValue(value);
            if (overgrown_) return false;
        }
        node = NextInSubtree(node, root);
    }
    return true;
}

TiXmlNode* UnwrapElement(TiXmlElement& element) {
    TiXmlNode* parent = element.Parent();
    TiXmlNode* first = nullptr;
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        TiXmlNode* copy = parent->InsertBeforeChild(&element, *child);
        if (!first) first = copy;
    }
    TiXmlNode* next = RemoveElement(element);
    return first ? first : next;
}

TiXmlNode* RemoveElement(TiXmlElement& element) {
    TiXmlNode* next = element.NextSibling();
    element.Parent()->RemoveChild(&element);
    return next;
}

void ApplyPrevNextElements(TiXmlNode& root, bool hasPrevious, bool hasNext) {
    CPageWalk walk;
    walk.AddElementRule(std::make_unique<CNavigationRule>(hasPrevious, hasNext));
    walk.WalkPageNode(root);
}

}  // namespace qv::tmpl
