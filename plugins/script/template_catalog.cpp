#include "template_catalog.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "byte_order.h"
#include "paths.h"
#include "script_host.h"
#include "text.h"

namespace fs = std::filesystem;

namespace tessary {

namespace {

class TemplatePaths {
public:
    void Record(int id, const std::string& path) {
        std::lock_guard lock(mutex_);
        paths_[id] = path;
    }
    std::string Find(int id) {
        std::lock_guard lock(mutex_);
        auto found = paths_.find(id);
        return found == paths_.end() ? std::string() : found->second;
    }
    bool Empty() {
        std::lock_guard lock(mutex_);
        return paths_.empty();
    }
    void ManagerMade() {
        std::lock_guard lock(mutex_);
        ++managers_;
    }
    bool ManagerReleased() {
        std::lock_guard lock(mutex_);
        if (managers_ == 0 || --managers_ > 0) return false;
        paths_.clear();
        return true;
    }

private:
    std::mutex mutex_;
    std::map<int, std::string> paths_;
    int managers_ = 0;
};

TemplatePaths& Paths() {
    static TemplatePaths paths;
    return paths;
}

bool IsScriptName(const std::string& name) {
    return name.size() > 4 && qv::AsciiEqualsNoCase(std::string_view(name).substr(name.size() - 4), ".lua");
}

class Scanner {
public:
    explicit Scanner(qv_vector<TemplateInfo>* templates) : templates_(templates) {}

    void ScanFolder(const std::string& folder) {
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0 || !visited_.insert({info.st_dev, info.st_ino}).second) return;
        std::error_code error;
        for (fs::directory_iterator entries(folder, error); !error && entries != fs::directory_iterator();
             entries.increment(error)) {
            std::string name = entries->path().filename().string();
            std::string path = qv::JoinPath(folder, name);
            if (qv::FolderExists(path)) ScanFolder(path);
            else if (IsScriptName(name)) ReadScript(path);
        }
    }

private:
    void ReadScript(const std::string& path) {
        TemplateDescription description = RunGetTemplateDescription(path);
        if (description.outcome == TemplateDescription::NotLoaded) return;
        int id = TemplatePathId(path);
        Paths().Record(id, path);
        if (description.outcome != TemplateDescription::Described) return;
        TemplateInfo info;
        info.Id = id;
        info.Name = description.Name.c_str();
        info.Description = description.Description.c_str();
        templates_->PushBack(info);
    }

    qv_vector<TemplateInfo>* templates_;
    std::set<std::pair<dev_t, ino_t>> visited_;  // folders reached twice through links are scanned once
};

}  // namespace

int TemplatePathId(std::string_view path) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < path.size(); ++i) bytes[i % 4] ^= static_cast<uint8_t>(path[i]);
    return static_cast<int>(qv::ReadLittle32(bytes) & 0x7FFFFFFFu);
}

void ScanTemplates(const std::string& folder, qv_vector<TemplateInfo>* templates) {
    Scanner(templates).ScanFolder(folder);
}

std::string TemplatePath(int id) {
    return Paths().Find(id);
}

bool NoTemplatesRecorded() {
    return Paths().Empty();
}

void TemplateManagerMade() {
    Paths().ManagerMade();
}

bool TemplateManagerReleased() {
    return Paths().ManagerReleased();
}

}  // namespace tessary
