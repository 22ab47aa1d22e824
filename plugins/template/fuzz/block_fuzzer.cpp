// Parses any bytes as the content of a picture operation block against the graphic processor's
// operation table, and as an Out pattern over an album of three pictures. Parsing ends with a
// list whose operations hold only the arguments their table allows, or with the template
// language's failure; a pattern gives an album name with its type, or none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphic_processor.h"
#include "operation_blocks.h"
#include "picture_cursor.h"
#include "plugin_exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CGProcessor processor;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    qv_stack<OpInfo> operations;
    try {
        if (qv::tmpl::ParseOperationList(text, &processor, qv::tmpl::kWebloom, &operations) && operations.empty())
            __builtin_trap();
        for (const OpInfo& op : operations) {
            OpInfo row;
            row.Name = op.Name;
            if (!processor.GetOperationParams(&row, nullptr) || op.ParamCount != op.Params.size() ||
                op.ParamCount > row.ParamCount)
                __builtin_trap();
        }
    } catch (const qv::tmpl::PluginException& failure) {
        if (failure.Code != qv::tmpl::kTemplateParseError) __builtin_trap();
    }

    qv_vector<QVImageInfo> pictures;
    for (int i = 0; i < 3; ++i) {
        QVImageInfo picture;
        picture.Index = i;
        pictures.PushBack(picture);
    }
    qv::tmpl::CPixwright cursor(pictures, "empty.gif");
    cursor.BeginPage();
    cursor.NextPass();
    std::string name, type;
    if (qv::tmpl::MakeOutputImageName(cursor, text, &name, &type) && (type.empty() || type[0] != '.' ||
                                                                       name.size() < type.size()))
        __builtin_trap();
    return 0;
}
