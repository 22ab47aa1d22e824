// CTemplateInstaller: the plug-in's installed templates, kept in the hive under
// HKEY_CURRENT_USER\Software\Marbrook\<plug-in ID>\Templates, one sub-key per template named by
// its Name, holding Name, Path (the template folder, ending in '/'), InfoFile, StartPage,
// EmptyPhoto, FolderSupport (texts) and ID (a number unique among the plug-in's templates; -1
// reads as none). A template exists for the plug-in when its key exists; nothing is cached.
//
// Installing checks the description (template name, plug-in name and version), asks before it
// replaces an installed template of the same name, and parses every page once; only a template
// that passed all of that replaces the registration. A silent installer asks nothing and shows
// nothing: where it would ask, it fails with a result code. Every operation answers a result
// code; none lets an exception out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plugin_flavour.h"
#include "qv_types.h"
#include "template_description.h"

class CReg;

namespace qv::tmpl {

class CTemplateInstaller {
public:
    CTemplateInstaller(const PluginFlavour& flavour, bool silent);
    virtual ~CTemplateInstaller();
    CTemplateInstaller(const CTemplateInstaller&) = delete;
    CTemplateInstaller& operator=(const CTemplateInstaller&) = delete;

    const PluginFlavour& Flavour() const { return flavour_; }

    // Appends one entry per installed template, in the hive's order: Id = ID, Name and
    // Description from their values (default: the key's name). 0.
    int GetTemplates(qv_vector<TemplateInfo>* templates) const;

    // Values of the template with that ID; "" when the template or the value is missing.
    std::string TemplateFolder(int templateId) const;
    std::string StartPage(int templateId) const;
    std::string EmptyPhoto(int templateId) const;
    bool HasFolderSupport(int templateId) const;
    // The template's info.td: its folder joined with InfoFile; "" without a folder.
    std::string DescriptionPath(int templateId) const;

    // The template's pages and parameters, read afresh from its info.td.
    std::vector<TemplatePage> ReadPages(int templateId) const;
    std::vector<HTMLQVParamInfo> ReadParams(int templateId) const;

    // Installs from a template folder or its description file; see the .cpp for the codes.
    int InstallFromInfoFile(const std::string& path);
    // Removes the template with that ID: 0, QV_FAILED (registry) or QV_E_INVALID_PARAMETER (no
    // such template).
    int UninstallById(int templateId);

    // The description-file dialog, opened in startFolder; the chosen path (also kept as
    // Paths\TemplatePath in the calling program's settings), or "" when cancelled.
    std::string BrowseInfoFile(const std::string& startFolder) const;

    // True when a PluginVersion text asks for a version this plug-in has: read as a decimal
    // number, in single precision, times 100 and cut to an integer, it is not 0 and not above
    // the plug-in's version. Negative versions pass.
    static bool CheckPluginVersion(std::string_view versionText);

private:
    int Install(const std::string& path);
    // A text value of the first template key whose ID is templateId.
    std::string TemplateValue(int templateId, const char* valueName) const;
    // Shows a message unless silent.
    void Tell(const std::string& text) const;

    const PluginFlavour& flavour_;
    bool silent_;
    std::unique_ptr<CReg> reg_;
};

}  // namespace qv::tmpl
