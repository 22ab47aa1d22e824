#include "template_files.h"

#include <filesystem>
#include <system_error>

#include "paths.h"
#include "text.h"

namespace qv::tmpl {

namespace {

namespace fs = std::filesystem;

bool Skipped(const std::vector<std::string>& skipList, const std::string& name, const std::string& relative) {
    for (const std::string& skipped : skipList)
        if (AsciiEqualsNoCase(skipped, name) || AsciiEqualsNoCase(skipped, relative)) return true;
    return false;
}

// The host's full path of an album name, or the name itself when the host refuses it.
std::string OutputPath(IQuivera& host, const std::string& name) {
    const qv_string* path = host.GetOutputPath(qv_string(name.c_str()));
    return path ? path->str() : name;
}

class FolderCopy {
public:
    FolderCopy(const std::string& root, const std::vector<std::string>& skipList, IQuivera& host, CGenerationLog& log,
               const FolderLister& list)
        : root_(root), skipList_(skipList), host_(host), log_(log), list_(list) {}

    // Copies the folder below the root whose relative path is given ("" for the root itself).
    bool Copy(const std::string& relativeFolder) {
        std::vector<FolderEntry> entries;
        if (!list_(JoinPath(root_, relativeFolder), entries)) return false;
        for (const FolderEntry& entry : entries) {
            const std::string relative = relativeFolder.empty() ? entry.Name : relativeFolder + "/" + entry.Name;
            if (Skipped(skipList_, entry.Name, relative)) continue;
            if (entry.IsFolder) {
                if (!Copy(relative)) return false;
            } else if (entry.IsRegularFile && entry.Name.find(".thm") == std::string::npos) {
                CopyFile(JoinPath(root_, relative), relative);
            }
        }
        return true;
    }

private:
    void CopyFile(const std::string& source, const std::string& name) {
        const bool copied = host_.CopyFileTo(qv_string(source.c_str()), qv_string(name.c_str())) == 0;
        log_.Line((copied ? "File copied OK: " : "Failed to copy file: ") + source + " -> " + OutputPath(host_, name));
    }

    const std::string& root_;
    const std::vector<std::string>& skipList_;
    IQuivera& host_;
    CGenerationLog& log_;
    const FolderLister& list_;
};

void CopyFileParameters(const qv_vector<QVParamInfo>& params, IQuivera& host, CGenerationLog& log) {
    for (const QVParamInfo& param : params) {
        if (param.Type != QV_FILE || param.Values.size() < 2) continue;
        const std::string file = param.Values[0].String.str();
        const std::string name = param.Values[1].String.str();
        if (file.empty() || name.empty()) continue;
        const bool copied = host.CopyFileTo(qv_string(file.c_str()), qv_string(name.c_str())) == 0;
        log.Line((copied ? "QV_FILE copied OK: " : "Failed to copy QV_FILE: ") + file + " -> " + OutputPath(host, name));
    }
}

}  // namespace

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    std::error_code error;
    fs::directory_iterator listing(fs::path(folder), error);
    if (error) return false;
    for (; listing != fs::directory_iterator(); listing.increment(error)) {
        if (error) return false;
        const fs::file_status status = listing->symlink_status(error);
        if (error) continue;
        entries.push_back({listing->path().filename().string(), fs::is_directory(status), fs::is_regular_file(status)});
    }
    return !error;
}

std::vector<std::string> TemplateSkipList(const std::string& descriptionFile, const std::vector<TemplatePage>& pages) {
    std::vector<std::string> skipList{FileName(NormaliseSeparators(descriptionFile)), "preview.jpg"};
    for (const TemplatePage& page : pages) skipList.push_back(NormaliseSeparators(page.Path));
    return skipList;
}

bool CopyTemplateFiles(const std::string& templateFolder, const std::vector<std::string>& skipList,
                       const qv_vector<QVParamInfo>& params, IQuivera& host, CGenerationLog& log,
                       const FolderLister& list) {
    if (templateFolder.empty() || !FolderCopy(templateFolder, skipList, host, log, list).Copy("")) return false;
    CopyFileParameters(params, host, log);
    return true;
}

}  // namespace qv::tmpl
