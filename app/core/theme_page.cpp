#include "theme_page.h"

#include <algorithm>

#include "string_table.h"

namespace qv::wizard {

ThemePageController::ThemePageController(CWizardSession& session) : session_(session) {}

std::vector<ThemeTreeRoot> ThemePageController::BuildTree() const {
    std::vector<ThemeTreeRoot> tree;
    const std::vector<CPluginInfo>& plugins = session_.album().Plugins;
    for (size_t i = 0; i < plugins.size(); ++i) {
        ThemeTreeRoot root{plugins[i].Name.str(), static_cast<int>(i), {}};
        for (const TemplateInfo& info : session_.TemplatesOf(root.pluginIndex))
            root.templates.push_back({info.Name.str(), info.Id});
        std::stable_sort(root.templates.begin(), root.templates.end(),
                         [](const ThemeTreeTemplate& a, const ThemeTreeTemplate& b) { return a.name < b.name; });
        tree.push_back(std::move(root));
    }
    std::stable_sort(tree.begin(), tree.end(),
                     [](const ThemeTreeRoot& a, const ThemeTreeRoot& b) { return a.name < b.name; });
    return tree;
}

void ThemePageController::SelectRoot(int pluginIndex) {
    plugin_ = pluginIndex;
    template_ = -1;
}

std::string ThemePageController::SelectTemplate(int pluginIndex, int templateId) {
    plugin_ = pluginIndex;
    template_ = templateId;
    return session_.TemplatePreview(pluginIndex, templateId);
}

void ThemePageController::ClosePreviews() {
    session_.ClosePreviews();
}

std::pair<int, int> ThemePageController::InitialSelection(const std::vector<ThemeTreeRoot>& tree) const {
    int plugin = session_.PluginIndex();
    int id = session_.TemplateId();
    if (plugin >= 0 && id >= 0) {
        // The last root of that plug-in counts, then its first template of that id.
        auto root = std::find_if(tree.rbegin(), tree.rend(), [&](const ThemeTreeRoot& r) { return r.pluginIndex == plugin; });
        if (root == tree.rend()) return {-1, -1};
        bool listed = std::any_of(root->templates.begin(), root->templates.end(),
                                  [&](const ThemeTreeTemplate& t) { return t.id == id; });
        return listed ? std::pair{plugin, id} : std::pair{-1, -1};
    }
    if (plugin >= 0 || tree.empty() || tree.front().templates.empty()) return {-1, -1};
    return {tree.front().pluginIndex, tree.front().templates.front().id};
}

PageMove ThemePageController::Next(int* message) {
    if (plugin_ < 0 || template_ < 0) {
        *message = text::kSelectTheme;
        return {PageMove::Stay};
    }
    *message = 0;
    session_.SelectTemplate(plugin_, template_);
    return {PageMove::Proceed};
}

PageMove ThemePageController::Back() const {
    if (session_.IsNewAlbum()) return {PageMove::JumpTo, kStartPage};
    return {PageMove::Proceed};
}

}  // namespace qv::wizard
