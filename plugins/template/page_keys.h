// The key pass: parameter keys in the texts of a page (a parameter's Tag, such as #TITLE#, and
// the keys its type adds with a suffix, such as #FONT.css#) are replaced by the user's values.
//
// The key table pairs every key with its parameter in the run's parameter list. Template
// parameters are paired by internal name, so that a template edited while the program runs never
// pairs a key with another parameter or with none; a key without its parameter is left out, and
// so is a parameter without a Tag.
//
// A value may hold keys in turn: the pass repeats while anything was replaced, at most
// kMaxSubstitutionRounds times, and a value that holds its own key is put in once per round
// rather than again and again; what a bound leaves stays in the text as it is. Each key is
// replaced in one pass over the text.
#pragma once

#include <string>
#include <vector>

#include "page_walk.h"
#include "plugin_flavour.h"
#include "qv_types.h"
#include "template_description.h"
#include "xml_document.h"

namespace qv::tmpl {

struct ParamKey {
    int ParamIndex = 0;  // into the run's parameter list
    std::string Key;
};

// The keys of the template's parameters, in definition order: each Tag, then for colours, fonts
// and files the Tag less its last character with each suffix and "#" (".hex#", ".css#", ...).
std::vector<ParamKey> RegisterParamKeys(const std::vector<HTMLQVParamInfo>& definitions,
                                        const qv_vector<QVParamInfo>& params);

class CKeyPass final : public ITextPass {
public:
    // Each key's text is worked out once: the values stay the same for the whole run.
    CKeyPass(const std::vector<ParamKey>& keys, const qv_vector<QVParamInfo>& params, const PluginFlavour& flavour);

    bool Apply(std::string& text, size_t limit) override;

private:
    struct Entry {
        std::string Key;
        std::string Value;
        bool HoldsItsKey;
    };
    // One round over the table; true when anything was replaced.
    bool SubstituteRound(std::string& text, size_t limit) const;
    // Replaces the entry's key until none is left, as replacing its first occurrence again and
    // again does; true when anything was replaced.
    static bool ReplaceKey(std::string& text, const Entry& entry, size_t limit);

    std::vector<Entry> entries_;
};

// The key pass writes an apostrophe as the flavour's character reference, meant to stand in the
// written page as it is. The XML model escapes attribute values, and outside HTML mode texts too,
// which would show the reference itself ("&amp;apos;"); there the reference is stored as the
// character it stands for, which the model writes back as markup where the markup needs it.
void StoreApostrophes(TiXmlNode& page, const PluginFlavour& flavour);

}  // namespace qv::tmpl
