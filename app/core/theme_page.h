// The logic behind the theme page: the tree of plug-ins and their templates, the preview of a
// template, and the choice the page keeps until the user moves on. Clicking about in the tree
// changes nothing in the album; only Next stores the choice, and choosing the pair the album
// already has keeps its parameter values.
#pragma once

#include <string>
#include <vector>

#include "page_controllers.h"

namespace qv::wizard {

struct ThemeTreeTemplate {
    std::string name;
    int id;
};

// One plug-in of the album's list with its templates, both sorted by name.
struct ThemeTreeRoot {
    std::string name;
    int pluginIndex;  // the plug-in's index in the album's list
    std::vector<ThemeTreeTemplate> templates;
};

class ThemePageController {
public:
    explicit ThemePageController(CWizardSession& session);

    // The roots sorted by name, each root's templates sorted by name.
    std::vector<ThemeTreeRoot> BuildTree() const;

    // The tree's selection, held by the page: a plug-in root (templateId -1) or a template.
    void SelectRoot(int pluginIndex);
    // Closes every plug-in's preview and asks the owner for this template's; the preview
    // picture's path, "" when the plug-in gives none.
    std::string SelectTemplate(int pluginIndex, int templateId);
    int tentativePlugin() const { return plugin_; }
    int tentativeTemplate() const { return template_; }
    // Closes every plug-in's preview (the page is left).
    void ClosePreviews();

    // What the tree should select when the page is shown: the album's choice, or with none the
    // first template of the first root; {-1, -1} when there is nothing to select.
    std::pair<int, int> InitialSelection(const std::vector<ThemeTreeRoot>& tree) const;

    // Next: a root or nothing chosen stays with text::kSelectTheme; a template is stored in the
    // album (dropping its parameters only when the pair changed) and the wizard moves on.
    PageMove Next(int* message);
    // Back: a new album goes straight back to the start page.
    PageMove Back() const;

private:
    CWizardSession& session_;
    int plugin_ = -1;
    int template_ = -1;
};

}  // namespace qv::wizard
