#include "page_keys.h"

#include <algorithm>
#include <string_view>

#include "param_text.h"
#include "result_codes.h"
#include "text.h"

namespace qv::tmpl {

namespace {

bool HoldsTwoHashes(std::string_view text) {
    size_t first = text.find('#');
    return first != std::string_view::npos && text.find('#', first + 1) != std::string_view::npos;
}

// The parameter of a definition: the one at its Id when the names agree, else the first of its
// name; -1 when the list has none.
int PairedParam(const HTMLQVParamInfo& definition, const qv_vector<QVParamInfo>& params) {
    auto sameName = [&](int index) {
        return AsciiEqualsNoCase(params[index].InternalName.view(), definition.InternalName.view());
    };
    if (definition.Id >= 0 && definition.Id < params.size() && sameName(definition.Id)) return definition.Id;
    for (int index = 0; index < params.size(); ++index) {
        if (sameName(index)) return index;
    }
    return -1;
}

std::vector<std::string_view> SuffixesOf(QVParamType type) {
    switch (type) {
        case QV_COLOR: return {".hex#", ".hexA#"};
        case QV_FONT: return {".css#", ".name#", ".sizepx#", ".sizept#", ".color#", ".colorhex#", ".colorhexA#"};
        case QV_FILE: return {".src#"};
        default: return {};
    }
}

std::string ValueOfKey(const std::string& key, const QVParamInfo& param, const PluginFlavour& flavour) {
    std::string value;
    size_t dot = key.find('.');
    if (dot != std::string::npos) {
        std::string_view suffix = std::string_view(key).substr(dot + 1);
        if (!suffix.empty()) suffix.remove_suffix(1);
        FormatParamValue(param, &value, suffix);
    } else {
        FormatPlainValue(param, &value);
    }
    if (param.Type != QV_EDIT && param.Type != QV_STRING) return value;
    std::string escaped;
    for (char c : value) {
        if (c == '\'') {
            escaped += flavour.Apostrophe;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::vector<ParamKey> RegisterParamKeys(const std::vector<HTMLQVParamInfo>& definitions,
                                        const qv_vector<QVParamInfo>& params) {
    std::vector<ParamKey> keys;
    for (const HTMLQVParamInfo& definition : definitions) {
        const std::string tag = definition.Tag.str();
        int index = PairedParam(definition, params);
        if (tag.empty() || index < 0) continue;
        keys.push_back({index, tag});
        const std::string stem = tag.substr(0, tag.size() - 1);
        for (std::string_view suffix : SuffixesOf(params[index].Type)) keys.push_back({index, stem + std::string(suffix)});
    }
    return keys;
}

CKeyPass::CKeyPass(const std::vector<ParamKey>& keys, const qv_vector<QVParamInfo>& params,
                   const PluginFlavour& flavour) {
    for (const ParamKey& key : keys) {
        if (key.Key.empty() || key.ParamIndex < 0 || key.ParamIndex >= params.size()) continue;
        std::string value = ValueOfKey(key.Key, params[key.ParamIndex], flavour);
        bool holdsItsKey = value.find(key.Key) != std::string::npos;
        entries_.push_back({key.Key, std::move(value), holdsItsKey});
    }
}

bool CKeyPass::Apply(std::string& text, size_t limit) {
    bool replaced = false;
    for (int round = 0; round < kMaxSubstitutionRounds && text.size() <= limit && SubstituteRound(text, limit); ++round)
        replaced = true;
    return replaced;
}

bool CKeyPass::SubstituteRound(std::string& text, size_t limit) const {
    // Keys are looked for only while the text holds two "#".
    if (!HoldsTwoHashes(text)) return false;
    bool replaced = false;
    for (const Entry& entry : entries_) {
        if (!ReplaceKey(text, entry, limit)) continue;
        replaced = true;
        if (text.size() > limit || !HoldsTwoHashes(text)) break;
    }
    return replaced;
}

bool CKeyPass::ReplaceKey(std::string& text, const Entry& entry, size_t limit) {
    const std::string& key = entry.Key;
    size_t in = text.find(key);
    if (in == std::string::npos) return false;
    // The result is built in out while text is read from in on. An occurrence that a replacement
    // makes can start at most a key's length before it, so only out's tail from scan on is
    // looked at again. A value that holds its key would make its key again forever; scan then
    // moves past it.
    std::string out(text, 0, in);
    size_t scan = out.size();
    for (size_t budget = 2 * text.size() + 16; budget > 0 && out.size() + (text.size() - in) <= limit; --budget) {
        const std::string probe = out.substr(scan) + text.substr(in, key.size());
        const size_t found = probe.find(key);
        if (found == std::string::npos) {
            const size_t next = text.find(key, in);
            if (next == std::string::npos) break;
            out.append(text, in, next - in);
            in = next;
            scan = out.size();
            continue;
        }
        const size_t start = scan + found;
        const size_t inOut = out.size() - start;  // the occurrence's characters already in out
        if (inOut >= key.size()) {
            out.replace(start, key.size(), entry.Value);
        } else {
            out.resize(start);
            in += key.size() - inOut;
            out += entry.Value;
        }
        scan = entry.HoldsItsKey ? start + entry.Value.size() : start - std::min(start, key.size() - 1);
    }
    out.append(text, in);
    text = std::move(out);
    return true;
}

void StoreApostrophes(TiXmlNode& page, const PluginFlavour& flavour) {
    for (TiXmlNode* node = &page; node; node = NextInSubtree(node, page)) {
        if (TiXmlElement* element = node->ToElement()) {
            for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
                std::string value = attribute->Value();
                if (ReplaceAll(value, flavour.Apostrophe, flavour.ApostropheCharacter)) attribute->SetValue(value);
            }
        } else if (node->ToText() && node->ValueStr().find(flavour.Apostrophe) != std::string::npos) {
            // In HTML mode the model writes a text as it is when the text reads as markup.
            if (flavour.HtmlPrintMode && TiXmlDocument().Parse(node->ValueStr())) continue;
            std::string value = node->ValueStr();
            ReplaceAll(value, flavour.Apostrophe, flavour.ApostropheCharacter);
            node->SetValue(value);
        }
    }
}

}  // namespace qv::tmpl
