// A server's "filelist.xml" from untrusted bytes: read, walked for names and compared with a
// small local list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "file_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    std::unique_ptr<TiXmlDocument> remote = qv::publish::ReadFileList(text, &problem);
    if (!remote) return 0;
    const TiXmlElement* root = remote->FirstChildElement("FileList");
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        qv::publish::EntryFileName(child->ValueStr());
    }
    TiXmlElement local("FileList");
    auto* file = new TiXmlElement("f.index.html");
    file->SetAttribute("type", "file");
    file->SetAttribute("id", "v1");
    local.LinkEndChild(file);
    auto* folder = new TiXmlElement("f.images");
    folder->SetAttribute("type", "folder");
    folder->InsertEndChild(*file);
    local.LinkEndChild(folder);
    qv::publish::RemoveUnchanged(&local, root);
    return 0;
}
