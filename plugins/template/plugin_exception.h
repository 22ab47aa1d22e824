// PluginException: the failure that ends a generation run. It never leaves the module: Generate
// catches it, shows its full text to the user, and ends silently on a cancel.
#pragma once

#include <string>
#include <utility>

namespace qv::tmpl {

// The codes this module raises; the others exist only for their texts.
enum PluginErrorCode : int {
    kTemplateParseError = 4,   // a page does not parse, or the template language met an error
    kPageWriteError = 5,       // a finished page cannot be written
    kTemplateNotInstalled = 6, // the template has no pages
    kCancelledByUser = 8,
};

class PluginException {
public:
    explicit PluginException(int code, std::string detail = {}) : Code(code), Detail(std::move(detail)) {}
    virtual ~PluginException() = default;

    // The code's text, then a line break and the detail when there is one; code 7 is its detail.
    std::string FullText() const;

    int Code;
    std::string Detail;
};

}  // namespace qv::tmpl
