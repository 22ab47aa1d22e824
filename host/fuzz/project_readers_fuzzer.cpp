// Feeds arbitrary bytes to both project readers, as OpenProject does: first as an XML project,
// whose reading must survive writing it again, then as the older binary layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "legacy_project.h"
#include "project_xml.h"
#include "result_codes.h"
#include "xml_document.h"

namespace {

std::string Printed(const qv::ProjectDocument& project) {
    TiXmlDocument document;
    qv::BuildProjectXml(project, &document);
    std::string text;
    document.StreamOut(&text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    qv::ProjectDocument project;
    if (qv::ParseProjectXml(text, &project)) {
        // What a save writes from a read project reads back the same.
        std::string printed = Printed(project);
        qv::ProjectDocument again;
        if (!qv::ParseProjectXml(printed, &again) || Printed(again) != printed) abort();
        for (const qv::ProjectSetting& setting : project.Settings) {
            if (!setting.Value || !setting.Value->Font) continue;
            QVFontBlock font;
            qv::ApplyFontAttributes(*setting.Value->Font, font);
            if (font.lfFaceName.size() > 30) abort();
        }
    }

    StreamRef stream(CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
    qv::LegacyProject legacy;
    int result = qv::ReadLegacyProject(stream.get(), &legacy);
    if (result != QV_OK && result != QV_E_READ_FILE && result != QV_E_CORRUPTED && result != QV_E_NOT_IMPLEMENTED) abort();
    const qv::LegacyThumbnail& thumbnail = legacy.Thumbnail;
    if (thumbnail.Pixels.size() != static_cast<size_t>(thumbnail.Width) * static_cast<size_t>(thumbnail.Height)) abort();
    if (legacy.Parameters.size() > 100) abort();
    return 0;
}
