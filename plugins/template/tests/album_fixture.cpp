#include "album_fixture.h"

#include <gtest/gtest.h>

#include "plugin_fixture.h"
#include "text.h"

namespace tmpltest {

bool RecordingProgress::SetProgress(int percent, const char* text) {
    steps.push_back(std::to_string(percent) + " " + (text ? text : ""));
    return false;
}

bool SelectWebloomTemplate(CPluginManager& manager, CQuiveraImpl& album, const std::string& templateFolder) {
    int webloom = -1;
    if (!manager.Init(true) || manager.InstallPlugin(WebloomPath(), webloom, "") != QV_OK ||
        manager.InstallTemplate(webloom, templateFolder) != QV_OK || !album.InitPlugins()) {
        ADD_FAILURE() << "Webloom and " << templateFolder << " are not installed";
        return false;
    }
    album.PluginIndex = webloom;
    qv_vector<TemplateInfo> templates;
    if (album.ListTemplates(templates) != QV_OK || templates.size() != 1) {
        ADD_FAILURE() << "Webloom lists " << templates.size() << " templates";
        return false;
    }
    album.TemplateId = templates[0].Id;
    return true;
}

void SetUserValue(CQuiveraImpl& album, const std::string& name, const std::string& text, int number) {
    for (QVParamInfo& param : album.ParamCache) {
        if (!qv::AsciiEqualsNoCase(param.InternalName.view(), name)) continue;
        for (QVParamValueInfo& entry : param.Values) {
            if (param.Type == QV_COMBOBOX) {
                entry.Kind = qv::AsciiEqualsNoCase(entry.String.view(), text) ? QV_VALUE_INPUTED : QV_VALUE_ENUM;
            } else if (entry.Kind == QV_VALUE_DEFAULT) {
                entry.Kind = QV_VALUE_INPUTED;
                entry.String = text.c_str();
                entry.Number = number;
                break;
            }
        }
        return;
    }
    ADD_FAILURE() << "no parameter " << name;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace tmpltest
