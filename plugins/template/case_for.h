// CASE and FOR, the template language's elements that change the shape of a page. The walk
// offers them every element after its attributes were substituted, so both may take their
// attribute values from keys, variables and expressions.
//
//   <CASE Style="dark">...</CASE>       keeps its content when the parameter named by its first
//                                       attribute has that value (without regard to case)
//   <CASE index="3" IMG="valid">...     keeps its content when the pass has a picture at that
//                                       position; without IMG="valid", when it has none
//   <FOR INDEX="$i" START="1" END="4">  repeats its content for $i = 1, 2, 3, writing the number
//                                       in place of the loop name in attribute values and texts
//
// FOR reads STEP (default 1) and DIFF: with DIFF above 0 and no END, END = START + DIFF x STEP.
// A STEP of 0 or less makes no copies. The copies that FOR makes on one page are bounded:
// beyond kMaxRepeatedNodes nodes the run ends with a template error.
#pragma once

#include <string_view>

#include "page_walk.h"
#include "picture_cursor.h"
#include "qv_types.h"
#include "xml_document.h"

namespace qv::tmpl {

// The most nodes (elements, texts, comments, ... each counted) that FOR elements may copy into
// one page.
constexpr long long kMaxRepeatedNodes = 500000;

// The first parameter whose internal name is name without regard to case, or null.
const QVParamInfo* FindParamByName(const qv_vector<QVParamInfo>& params, std::string_view name);

// Replaces every occurrence (case-sensitive) of search in the attribute values and the values of
// the non-element nodes of node's subtree, node included; element names stay. An empty search
// text replaces nothing.
void ReplaceInSubtree(TiXmlNode& node, std::string_view search, std::string_view replacement);

// Resolves CASE and FOR elements: a kept CASE leaves its content in its place, a dropped one
// goes with it; FOR leaves its copies. An element that lacks what it needs (CASE without
// attributes or with an index that is not a number, FOR without INDEX) stays as written.
class CCaseForRule final : public IElementRule {
public:
    // The run's parameters and the picture cursor of the pass being walked.
    CCaseForRule(const qv_vector<QVParamInfo>& params, const CPixwright& cursor) : params_(params), cursor_(cursor) {}

    void BeginWalk() override { repeatedNodes_ = 0; }
    bool Apply(TiXmlElement& element, TiXmlNode** resume) override;

private:
    bool ApplyCase(TiXmlElement& element, TiXmlNode** resume) const;
    bool ApplyFor(TiXmlElement& element, TiXmlNode** resume);

    const qv_vector<QVParamInfo>& params_;
    const CPixwright& cursor_;
    long long repeatedNodes_ = 0;
};

}  // namespace qv::tmpl
