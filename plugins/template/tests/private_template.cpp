#include "private_template.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "result_codes.h"

namespace tmpltest {

PrivateTemplate::PrivateTemplate(const std::string& description, const std::vector<std::string>& pageFiles) {
    folder_ = std::filesystem::temp_directory_path().string() + "/qv-memory-album-XXXXXX";
    if (!mkdtemp(folder_.data())) abort();
    setenv("QUIVERA_HIVE_DIR", (folder_ + "/hive").c_str(), 1);
    std::filesystem::create_directories(folder_ + "/hive");
    std::ofstream(folder_ + "/info.td") << description;
    for (const std::string& page : pageFiles) std::ofstream(folder_ + "/" + page) << "<p/>";
    if (installer_.InstallFromInfoFile(folder_) != QV_OK) abort();
}

PrivateTemplate::~PrivateTemplate() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

qv_vector<QVParamInfo> PrivateTemplate::Params() {
    qv_vector<QVParamInfo> params;
    for (const qv::tmpl::HTMLQVParamInfo& definition : installer_.ReadParams(0)) params.PushBack(definition);
    return params;
}

qv_vector<QVParamInfo> PrivateTemplate::Params(const std::string& firstText) {
    qv_vector<QVParamInfo> params = Params();
    QVParamValueInfo value;
    value.Kind = QV_VALUE_INPUTED;
    value.String = firstText.c_str();
    params[0].Values.Clear();
    params[0].Values.PushBack(value);
    return params;
}

}  // namespace tmpltest
