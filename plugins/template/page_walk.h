// The walk over a page's tree: every attribute value and every text, comment and other markup
// goes through the text passes in order (keys, variables, expressions, ...), and every element is
// offered to the element rules, which may put other nodes in its place (CASE, FOR, the navigation
// elements). The walk goes through the tree once, in document order; after a rule replaced an
// element it goes on at the nodes that took the element's place, so that they are walked too.
// Element names are never changed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml_document.h"

namespace qv::tmpl {

// A pass whose values may hold what it replaces (a key in a parameter's value, a variable in a
// picture's title) goes over its own results again, at most this many rounds in all; what is
// left after the last round stays in the text as it is.
constexpr int kMaxSubstitutionRounds = 4;

// What substitution may add to a page in one walk: this much, and kGrowthPerPageByte bytes for
// every byte of the page's texts as the walk begins. A page that would grow more is not finished.
constexpr size_t kSubstitutionGrowth = size_t{8} << 20;
constexpr size_t kGrowthPerPageByte = 8;

// One substitution over a text of a page, in time linear in the text and what it puts in.
class ITextPass {
public:
    virtual ~ITextPass() = default;
    // True when the text changed; the text stays as it was otherwise. A pass whose values can
    // make the text much larger stops replacing once the text is larger than limit bytes.
    virtual bool Apply(std::string& text, size_t limit) = 0;
};

// The elements the template language knows, by the code of their name.
enum class ElementCode { Previous, NoPrevious, Next, NoNext, Case, For, Head, Preprocess, Other };
// The code of an element name, without regard to case; Other for names of plain markup. Head and
// Preprocess stay in the page as written.
ElementCode FindElementCode(std::string_view name);

// A rule for elements of the template language.
class IElementRule {
public:
    virtual ~IElementRule() = default;
    // A walk of one page begins.
    virtual void BeginWalk() {}
    // Leaves the element (false) or replaces it within its parent (true). After a replacement
    // *resume is the first node that took the element's place, else the node that followed it,
    // else null: the walk goes on from there.
    virtual bool Apply(TiXmlElement& element, TiXmlNode** resume) = 0;
};

class CPageWalk {
public:
    void AddTextPass(std::unique_ptr<ITextPass> pass);
    void AddElementRule(std::unique_ptr<IElementRule> rule);

    // Runs every pass on the text, each on the result of the one before; true when any changed
    // it. Texts without a "#" are left at once: every pass needs one. Once the texts have grown
    // by more than the walk allows, the passes stop and Overgrown answers true.
    bool ApplyPasses(std::string& text);
    // Walks the tree below root (root's own value excepted when it is the document, whose value
    // is its file name); false when it stopped because substitution grew the page by more than
    // Allowance.
    bool WalkPageNode(TiXmlNode& root);

    bool Overgrown() const { return overgrown_; }
    // What the passes may add to the texts in this walk, in bytes.
    size_t Allowance() const { return allowance_; }

private:
    // The rule's replacement, or false when every rule left the element.
    bool ApplyElementRules(TiXmlElement& element, TiXmlNode** resume);

    std::vector<std::unique_ptr<ITextPass>> passes_;
    std::vector<std::unique_ptr<IElementRule>> rules_;
    size_t allowance_ = kSubstitutionGrowth;
    size_t grown_ = 0;
    bool overgrown_ = false;
};

// The node that follows node's subtree in document order without leaving root; null at the end.
// Node is TiXmlNode or const TiXmlNode.
template <typename Node>
Node* NextAfterSubtree(Node* node, const TiXmlNode& root) {
    for (; node && node != &root; node = node->Parent()) {
        if (node->NextSibling()) return node->NextSibling();
    }
    return nullptr;
}

// The node after node in document order without leaving root: its first child, else what follows
// its subtree.
template <typename Node>
Node* NextInSubtree(Node* node, const TiXmlNode& root) {
    return node->FirstChild() ? node->FirstChild() : NextAfterSubtree(node, root);
}

// The two ways a rule replaces an element. Both answer where the walk resumes.
// Copies of the element's children take its place, in order; the element goes.
TiXmlNode* UnwrapElement(TiXmlElement& element);
// The element goes with its content.
TiXmlNode* RemoveElement(TiXmlElement& element);

// Resolves PREVIOUS, NOPREVIOUS, NEXT and NONEXT (any case) in the tree: each is unwrapped when
// its condition holds (a previous pass exists; none exists; pictures remain; none remain) and
// removed otherwise. Their attributes mean nothing.
void ApplyPrevNextElements(TiXmlNode& root, bool hasPrevious, bool hasNext);

}  // namespace qv::tmpl
