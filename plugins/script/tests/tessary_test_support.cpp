#include "tessary_test_support.h"

#include <chrono>
#include <thread>

namespace tessary_test {

std::string WriteScript(const qvtest::TempFolder& folder, const std::string& name, const std::string& source) {
    std::string path = folder / name;
    qvtest::WriteFile(path, source);
    return path;
}

std::string FileText(const std::string& path) {
    return qvtest::Exists(path) ? qvtest::ReadFile(path) : "(missing)";
}

std::vector<std::string> WaitForRecord(const std::string& path) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!qvtest::Exists(path) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<std::string> fields;
    std::string record = FileText(path);
    for (size_t start = 0, end; (end = record.find('\0', start)) != std::string::npos; start = end + 1) {
        fields.push_back(record.substr(start, end - start));
    }
    return fields;
}

}  // namespace tessary_test
