#include "thmpack_run.h"

namespace thmtest {

ThmpackRun RunThmpack(const std::vector<std::string>& arguments, const std::string& cwd) {
    return qvtest::RunCapturing(THMPACK_PATH, arguments, cwd);
}

std::string Binary(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

}  // namespace thmtest
