// Feeds arbitrary bytes to the XML parser, then prints, clones, queries and re-reads what it got.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "xml_document.h"

namespace {

std::string Printed(const TiXmlNode& node) {
    std::string text;
    node.StreamOut(&text);
    return text;
}

void QueryAttributes(const TiXmlNode& node) {
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* element = child->ToElement()) {
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
                int value = 0;
                if (element->QueryIntAttribute(attribute->Name(), &value) == TIXML_NO_ATTRIBUTE) abort();
            }
        }
        QueryAttributes(*child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool html : {false, true}) {
        TiXmlDocument document;
        document.SetHtmlPrintMode(html);
        document.Parse(text);
        std::string printed = Printed(document);
        QueryAttributes(document);

        // A clone prints exactly as the original.
        TiXmlNode* clone = document.Clone();
        if (Printed(*clone) != printed) abort();
        delete clone;

        TiXmlDocument again;
        again.Parse(printed);
    }
    return 0;
}
