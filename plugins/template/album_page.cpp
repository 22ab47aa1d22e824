#include "album_page.h"

#include <optional>
#include <utility>

#include "paths.h"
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

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    StreamRef out(OpenFileStream(path, FileMode::Create));
    if (!out) return false;
    if (Failed(out->Write(bytes.data(), bytes.size(), nullptr))) {
        DiscardFileStream(out.get());
        return false;
    }
    return Succeeded(out->Commit());
}

}  // namespace

std::string PageBaseName(const TemplatePage& page) {
    return page.Path.substr(0, page.Path.find('.'));
}

std::string AlbumPageName(const TemplatePage& page, int number) {
    return RemoveExtension(FileName(NormaliseSeparators(page.Path))) + std::to_string(number) + "." +
           page.OutFileExtension;
}

bool SaveAlbumPage(const TiXmlDocument& page, const std::string& name, IQuivera& host, CGenerationLog& log,
                   const PluginFlavour& flavour) {
    std::optional<std::string> confined = ConfinedName(name);
    if (!confined) return false;
    qv_string albumName(confined->c_str());
    // The host makes the album folder on the way.
    if (IStream* created = host.CreateOutputStream(albumName)) created->Release();
    const qv_string* path = host.GetOutputPath(albumName);
    if (!path) return false;
    const std::string fullPath = path->str();
    log.Line("Page processed: " + fullPath);
    if (!flavour.Utf16XmlPages || !AsciiEqualsNoCase(FileExtension(*confined), "xml")) return page.SaveFile(fullPath);
    std::string text;
    page.StreamOut(&text);
    return WriteFileBytes(fullPath, Utf16PageBytes(std::move(text)));
}

}  // namespace qv::tmpl
