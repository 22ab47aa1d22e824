#include "album_page.h"

#include <optional>

#include "paths.h"

namespace qv::tmpl {

std::string PageBaseName(const TemplatePage& page) {
    return page.Path.substr(0, page.Path.find('.'));
}

std::string AlbumPageName(const TemplatePage& page, int number) {
    return RemoveExtension(FileName(NormaliseSeparators(page.Path))) + std::to_string(number) + "." +
           page.OutFileExtension;
}

bool SaveAlbumPage(const TiXmlDocument& page, const std::string& name, IQuivera& host, CGenerationLog& log) {
    std::optional<std::string> confined = ConfinedName(name);
    if (!confined) return false;
    qv_string albumName(confined->c_str());
    // The host makes the album folder on the way.
    if (IStream* created = host.CreateOutputStream(albumName)) created->Release();
    const qv_string* path = host.GetOutputPath(albumName);
    if (!path) return false;
    const std::string fullPath = path->str();
    log.Line("Page processed: " + fullPath);
    return page.SaveFile(fullPath);
}

}  // namespace qv::tmpl
