// thmpack FOLDER: packs a template folder into FOLDER/<Name>.thm, Name being the template's name
// in its info.td. Without an argument it packs the current folder. Exits with 0 when the package
// was written, 1 when it was not; skipped files are reported on the way.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "paths.h"
#include "result_codes.h"
#include "theme_package.h"

namespace {

// Shells on Windows could hand the folder over with its quotes.
std::string TemplateFolder(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "";
    if (folder.starts_with('"')) folder.erase(0, 1);
    if (folder.ends_with('"')) folder.pop_back();
    return folder.empty() ? std::string(".") : folder;
}

int Pack(int argc, char** argv) {
    std::string folder = TemplateFolder(argc, argv);
    qv::ThemePackageHeader header = qv::ReadThemePackageHeader(qv::JoinPath(folder, "info.td"));
    if (!qv::IsPlainPackageName(header.Name)) {
        std::fprintf(stderr, "The template name \"%s\" cannot name a package file\n", header.Name.c_str());
        return 1;
    }
    std::string packagePath = qv::JoinPath(folder, header.Name + ".thm");
    std::vector<std::string> warnings;
    int result = qv::WriteThemePackage(folder, header, packagePath, warnings);
    for (const std::string& warning : warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    if (result == QV_E_CREATE_FILE) {
        std::fprintf(stderr, "Can not open file \"%s\" for writing\n", packagePath.c_str());
    } else if (result != QV_OK) {
        std::fprintf(stderr, "%s \"%s\"\n", GetErrorText(QV_E_WRITE_FILE).c_str(), packagePath.c_str());
    }
    return result == QV_OK ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Pack(argc, argv);
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s\n", GetErrorText(QV_E_OUT_OF_RESOURCES).c_str());
        return 1;
    }
}
