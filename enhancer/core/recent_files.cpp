#include "recent_files.h"

#include <algorithm>

#include "app_profile.h"

namespace lumivo {

namespace {

constexpr char kSection[] = "Recent File List";

qv::AppProfile Profile() { return qv::AppProfile("Marbrook", "Lumivo"); }

std::string Entry(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

std::vector<std::string> RecentFiles::Read() const {
    const qv::AppProfile profile = Profile();
    std::vector<std::string> files;
    for (int i = 0; i < kCount; ++i) {
        std::string path = profile.GetProfileString(kSection, Entry(i));
        if (!path.empty()) files.push_back(std::move(path));
    }
    return files;
}

void RecentFiles::Add(const std::string& path) const {
    std::vector<std::string> files = Read();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    const qv::AppProfile profile = Profile();
    for (int i = 0; i < kCount; ++i)
        profile.WriteProfileString(kSection, Entry(i), i < static_cast<int>(files.size()) ? files[static_cast<size_t>(i)] : "");
}

}  // namespace lumivo
