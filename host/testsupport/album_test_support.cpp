#include "album_test_support.h"

#include <gtest/gtest.h>

#include "plugin_manager.h"
#include "result_codes.h"
#include "text.h"

namespace qvtest {

namespace {

// The parameters of the selected template, loaded when they are not yet; false (with a test
// failure) when the album object cannot load them.
bool LoadParams(CQuiveraImpl& album) {
    if (album.GetTemplateParams(nullptr) == QV_OK) return true;
    ADD_FAILURE() << "the album object has no template parameters";
    return false;
}

// The entry holding the user's value: the first default or user entry, now of the user's kind,
// or a new user entry when the parameter has neither.
QVParamValueInfo& UserEntry(QVParamInfo& param) {
    for (QVParamValueInfo& entry : param.Values) {
        if (entry.Kind == QV_VALUE_DEFAULT || entry.Kind == QV_VALUE_INPUTED) {
            entry.Kind = QV_VALUE_INPUTED;
            return entry;
        }
    }
    QVParamValueInfo entry;
    entry.Kind = QV_VALUE_INPUTED;
    param.Values.PushBack(entry);
    return param.Values[param.Values.size() - 1];
}

}  // namespace

int InstallPlugin(const std::string& module) {
    int index = -1;
    CPluginManager manager;
    manager.Init(true);
    EXPECT_EQ(manager.InstallPlugin(module, index, ""), QV_OK) << module;
    return index;
}

void AddPicture(CQuiveraImpl& album, const std::string& path, const std::string& name,
                const std::string& description, const std::string& subFolder) {
    AlbumImage image;
    image.Name = name.c_str();
    image.Description = description.c_str();
    image.Album = subFolder.c_str();
    image.Path = path.c_str();
    image.Index = static_cast<int>(album.Images.size());
    album.Images.push_back(image);
}

void SetUserValue(CQuiveraImpl& album, const std::string& name, const std::string& text, int number) {
    if (!LoadParams(album)) return;
    for (QVParamInfo& param : album.ParamCache) {
        if (!qv::AsciiEqualsNoCase(param.InternalName.view(), name)) continue;
        if (param.Type == QV_COMBOBOX) {
            bool chosen = false;
            for (QVParamValueInfo& entry : param.Values) {
                const bool match = qv::AsciiEqualsNoCase(entry.String.view(), text);
                entry.Kind = match ? QV_VALUE_INPUTED : QV_VALUE_ENUM;
                chosen = chosen || match;
            }
            EXPECT_TRUE(chosen) << "the list " << name << " has no entry " << text;
            return;
        }
        QVParamValueInfo& entry = UserEntry(param);
        entry.String = text.c_str();
        entry.Number = number;
        return;
    }
    ADD_FAILURE() << "no parameter " << name;
}

void TakeDefaults(CQuiveraImpl& album) {
    if (!LoadParams(album)) return;
    for (QVParamInfo& param : album.ParamCache) {
        if (param.Type != QV_SEPARATOR) UserEntry(param);
    }
}

}  // namespace qvtest
