#include "page_walk.h"

#include <string_view>
#include <utility>

#include "qv_string.h"
#include "text.h"

namespace qv::tmpl {

namespace {

// The node that follows node's subtree in document order without leaving root; null at the end.
TiXmlNode* NextAfterSubtree(TiXmlNode* node, const TiXmlNode& root) {
    for (; node && node != &root; node = node->Parent()) {
        if (node->NextSibling()) return node->NextSibling();
    }
    return nullptr;
}

class CNavigationRule final : public IElementRule {
public:
    CNavigationRule(bool hasPrevious, bool hasNext) : hasPrevious_(hasPrevious), hasNext_(hasNext) {}

    bool Apply(TiXmlElement& element, TiXmlNode** resume) override {
        struct Element {
            std::string_view Name;
            bool Kept;
        };
        const Element elements[] = {
            {"PREVIOUS", hasPrevious_}, {"NOPREVIOUS", !hasPrevious_}, {"NEXT", hasNext_}, {"NONEXT", !hasNext_}};
        for (const Element& candidate : elements) {
            if (!AsciiEqualsNoCase(element.ValueStr(), candidate.Name)) continue;
            *resume = candidate.Kept ? UnwrapElement(element) : RemoveElement(element);
            return true;
        }
        return false;
    }

private:
    bool hasPrevious_;
    bool hasNext_;
};

}  // namespace

void CPageWalk::AddTextPass(std::unique_ptr<ITextPass> pass) {
    passes_.push_back(std::move(pass));
}

void CPageWalk::AddElementRule(std::unique_ptr<IElementRule> rule) {
    rules_.push_back(std::move(rule));
}

bool CPageWalk::ApplyPasses(std::string& text) {
    if (passes_.empty() || text.find('#') == std::string::npos) return false;
    qv_string value(text.c_str());
    bool changed = false;
    for (const std::unique_ptr<ITextPass>& pass : passes_) {
        if (pass->Apply(value)) changed = true;
    }
    if (changed) text = value.str();
    return changed;
}

bool CPageWalk::ApplyElementRules(TiXmlElement& element, TiXmlNode** resume) {
    for (const std::unique_ptr<IElementRule>& rule : rules_) {
        if (rule->Apply(element, resume)) return true;
    }
    return false;
}

void CPageWalk::WalkPageNode(TiXmlNode& root) {
    TiXmlNode* node = &root;
    while (node) {
        if (TiXmlElement* element = node->ToElement()) {
            for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
                std::string value = attribute->Value();
                if (ApplyPasses(value)) attribute->SetValue(value);
            }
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
        }
        node = node->FirstChild() ? node->FirstChild() : NextAfterSubtree(node, root);
    }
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
