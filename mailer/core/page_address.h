// The file a page's picture address names, as a browser finds it: the attribute's character
// references resolved, a query or fragment left out, and %XX escapes decoded.
#pragma once

#include <string>
#include <string_view>

namespace postrel {

// Decodes %XX escapes; a '%' without two hexadecimal digits stays as it is.
std::string PercentDecoded(std::string_view text);

// The file path of an attribute value such as "Tom%20&amp;%20Ann.jpg?v=2" ("Tom & Ann.jpg").
std::string AddressFilePath(std::string_view attributeValue);

}  // namespace postrel
