#include "wmf_to_svg.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace pixwright {

namespace {

constexpr double kDpi = 96.0;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kStandardHeaderSize = 18;

uint32_t Little(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// libwmf allocates a record buffer of the header's largest-record size before reading a record,
// so a header claiming more than the file holds is refused here.
bool PlausibleHeader(const unsigned char* data, size_t size) {
    size_t start = size >= 4 && Little(data, 4) == 0x9AC6CDD7u ? kPlaceableHeaderSize : 0;
    if (size < start + kStandardHeaderSize) return false;
    const unsigned char* header = data + start;
    const uint32_t type = Little(header, 2), headerWords = Little(header + 2, 2);
    const uint64_t largestRecordBytes = uint64_t(Little(header + 12, 4)) * 2;
    return (type == 1 || type == 2) && headerWords == 9 && largestRecordBytes >= 6 &&
           largestRecordBytes <= size - start - kStandardHeaderSize;
}

}  // namespace

bool WmfToSvg(const char* data, size_t size, std::string* svg) {
    if (!PlausibleHeader(reinterpret_cast<const unsigned char*>(data), size)) return false;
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
