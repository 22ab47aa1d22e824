// Lumivo's profile under Software\Marbrook\Lumivo of the current user: the list of the four
// pictures opened last, kept as the framework kept it (section "Recent File List", values File1
// to File4, the newest first).
#pragma once

#include <string>
#include <vector>

namespace lumivo {

class RecentFiles {
public:
    static constexpr int kCount = 4;

    std::vector<std::string> Read() const;
    // Puts the path first, dropping an older entry of it and the oldest beyond four.
    void Add(const std::string& path) const;
};

}  // namespace lumivo
