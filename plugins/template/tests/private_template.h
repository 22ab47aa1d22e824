// A template installed from a description text into a private hive, for the harness and the
// benchmark of the page passes, which run it over a host in memory.
#pragma once

#include <string>
#include <vector>

#include "plugin_contract.h"
#include "template_installer.h"

namespace tmpltest {

// The template lives in a private folder, with its hive, until the object goes. Its pages are
// empty files: callers parse the pages they walk.
class PrivateTemplate {
public:
    PrivateTemplate(const std::string& description, const std::vector<std::string>& pageFiles);
    ~PrivateTemplate();
    PrivateTemplate(const PrivateTemplate&) = delete;
    PrivateTemplate& operator=(const PrivateTemplate&) = delete;

    qv::tmpl::CTemplateInstaller& Installer() { return installer_; }
    // The template's parameters as the host hands them over, each with its default values.
    qv_vector<QVParamInfo> Params();
    // The same, with text as the user's value of the first one.
    qv_vector<QVParamInfo> Params(const std::string& firstText);

private:
    std::string folder_;
    qv::tmpl::CTemplateInstaller installer_{qv::tmpl::kWebloom, true};
};

}  // namespace tmpltest
