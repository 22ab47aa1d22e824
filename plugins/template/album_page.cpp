#include "album_page.h"

#include <optional>
#include <utility>

#include "paths.h"
#include "result_codes.h"
#include "stream.h"
#include "text.h"

namespace qv::tmpl {

namespace {

// The bytes of a UTF-16 page from its printed (UTF-8) text.
std::string Utf16PageBytes(std::string text) {
    ReplaceAll(text, "\r\n", "\n");
    std::u16string units = Utf8ToUtf16(text);
    std::string bytes = "\xFF\xFE";
    bytes.reserve(bytes.size() + units.size() * 2);
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace

std::string PageBaseName(const TemplatePage& page) {
    return page.Path.substr(0, page.Path.find('.'));
}

std::string AlbumPageName(const TemplatePage& page, int number) {
    return RemoveExtension(FileName(NormaliseSeparators(page.Path))) + std::to_string(number) + "." +
           page.OutFileExtension;
}

std::string SaveAlbumPage(const TiXmlDocument& page, const std::string& name, IQuivera& host, CGenerationLog& log,
                          const PluginFlavour& flavour) {
    std::optional<std::string> confined = ConfinedName(name);
    if (!confined) return "the name leaves the album folder";
    qv_string albumName(confined->c_str());
    // The host makes the album folder on the way; the page is written through its stream.
    StreamRef out(host.CreateOutputStream(albumName));
    const qv_string* path = host.GetOutputPath(albumName);
    if (!path) return GetErrorText(QV_E_CREATE_FILE);
    log.Line("Page processed: " + path->str());
    if (!out) return GetErrorText(QV_E_CREATE_FILE);
    std::string text;
    page.StreamOut(&text);
    if (flavour.Utf16XmlPages && AsciiEqualsNoCase(FileExtension(*confined), "xml")) text = Utf16PageBytes(std::move(text));
    const HRESULT written = out->Write(text.data(), text.size(), nullptr);
    if (Failed(written)) {
        DiscardFileStream(out.get());
        return GetErrorText(written == STG_E_MEDIUMFULL ? QV_E_DISK_FULL : QV_E_WRITE_FILE);
    }
    const HRESULT closed = out->Commit();
    if (Failed(closed)) return GetErrorText(closed == STG_E_MEDIUMFULL ? QV_E_DISK_FULL : QV_E_CLOSE_FILE);
    return std::string();
}

}  // namespace qv::tmpl
