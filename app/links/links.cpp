#include "links.h"

#include <QUrl>

#include "ini_profile.h"
#include "paths.h"
#include "process.h"

namespace qv::links {

namespace {

constexpr int kOpened = 33;
constexpr int kNoAssociation = 31;
constexpr int kFileNotFound = 2;

// xdg-open's exit status in the shell's numbering: 2 the target is missing, 3 no tool for it.
int ShellResult(int status) {
    switch (status) {
    case 0: return kOpened;
    case 2: return kFileNotFound;
    case 3: return kNoAssociation;
    default: return status < 0 ? 0 : status;
    }
}

}  // namespace

bool IsOpenableAddress(const std::string& address) {
    QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid()) return false;
    QString scheme = url.scheme().toLower();
    if (scheme == "mailto") return !url.path().isEmpty();
    return (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

std::optional<std::string> ReadUrlFile(const std::string& path) {
    std::optional<std::string> url = IniProfile::FromFile(path).Find("InternetShortcut", "URL");
    if (!url || url->empty()) return std::nullopt;
    return url;
}

int OpenAddress(const std::string& address) {
    if (!IsOpenableAddress(address)) return kNoAssociation;
    std::string opener = FindProgram("xdg-open");
    if (opener.empty()) return kNoAssociation;
    return ShellResult(RunProgram(opener, {address}));
}

bool OpenLocalFile(const std::string& path) {
    return FileExists(path) && ShellOpen(path);
}

}  // namespace qv::links
