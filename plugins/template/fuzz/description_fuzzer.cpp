// Reads any bytes as a template description (info.td) and checks what the reader makes of them:
// parameter Ids run from 0 without gaps, every type is one a description can name, and font
// blocks hold a face name the stored formats can keep.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "template_description.h"

namespace {

// The description is written into a private folder, removed when the harness ends.
class PrivateFolder {
public:
    PrivateFolder() {
        folder_ = std::filesystem::temp_directory_path().string() + "/qv-description-fuzz-XXXXXX";
        if (!mkdtemp(folder_.data())) abort();
    }
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string InfoPath() const { return folder_ + "/info.td"; }

private:
    std::string folder_;
};

const std::string& InfoPath() {
    static const PrivateFolder folder;
    static const std::string path = folder.InfoPath();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(InfoPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) abort();
    }
    qv::tmpl::TemplateDescription description(InfoPath());
    (void)description.General("Name", "", 259);
    (void)description.General("PluginVersion", "", 19);
    (void)description.Pages();
    int expectedId = 0;
    for (const qv::tmpl::HTMLQVParamInfo& param : description.Params()) {
        if (param.Id != expectedId++) __builtin_trap();
        if (param.Type == QV_BOOL || param.Type == QV_STRING || param.Type < QV_INT || param.Type > QV_SEPARATOR) {
            __builtin_trap();
        }
        for (const QVParamValueInfo& value : param.Values) {
            if (value.FontBlock && (param.Type != QV_FONT || value.FontBlock->lfFaceName.size() >= QVFontBlock::kFaceNameSize)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
