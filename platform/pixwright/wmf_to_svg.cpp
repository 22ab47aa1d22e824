#include "wmf_to_svg.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <mutex>
#include <vector>

namespace pixwright {

namespace {

constexpr double kDpi = 96.0;

}  // namespace

bool WmfToSvg(const char* data, size_t size, std::string* svg) {
    // libwmf keeps process-wide state of its own.
    static std::mutex lock;
    std::lock_guard guard(lock);
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api) wmf_api_destroy(api);
        return false;
    }
    std::vector<unsigned char> copy(data, data + size);
    bool ok = wmf_mem_open(api, copy.data(), static_cast<long>(copy.size())) == wmf_E_None;
    wmfD_Rect bounds{};
    ok = ok && wmf_scan(api, 0, &bounds) == wmf_E_None;
    unsigned int width = 0, height = 0;
    ok = ok && wmf_display_size(api, &width, &height, kDpi, kDpi) == wmf_E_None && width > 0 && height > 0;
    if (ok) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->Description = const_cast<char*>("picture");
        device->bbox = bounds;
        device->width = width;
        device->height = height;
        ok = device->out && wmf_play(api, 0, &bounds) == wmf_E_None;
        if (device->out) {
            char* text = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &text, &length);
            if (ok && text) svg->assign(text, length);
            wmf_free(api, text);
            device->out = nullptr;
        }
    }
    wmf_mem_close(api);
    wmf_api_destroy(api);
    return ok && !svg->empty();
}

}  // namespace pixwright
