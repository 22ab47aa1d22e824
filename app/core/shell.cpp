#include "shell.h"

#include <QUrl>

#include "links.h"
#include "paths.h"
#include "process.h"
#include "string_table.h"

namespace qv::wizard {

namespace {

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

const std::vector<Accelerator> kPageAccelerators[kPageCount] = {
    // 0: start page (table 285)
    {{Qt::Key_C, kCtrl, 32780}, {Qt::Key_O, kCtrl, 32781}},
    // 1: open-album page (table 280)
    {{Qt::Key_F, kCtrl, 1026},
     {Qt::Key_O, kCtrl, 32773},
     {Qt::Key_V, kCtrl, 32774},
     {Qt::Key_Menu, Qt::NoModifier, 32779},
     {Qt::Key_F2, Qt::NoModifier, 32776},
     {Qt::Key_Return, Qt::AltModifier, 32775}},
    {},
    // 3: add-images page (table 278)
    {{Qt::Key_A, kCtrl, 1003}, {Qt::Key_F2, Qt::NoModifier, 32776}, {Qt::Key_Z, kCtrl, 2116}},
    {},
    {},
    // 6: final page (table 287)
    {{Qt::Key_C, kCtrl, 32782}, {Qt::Key_E, kCtrl, 32783}},
};

constexpr const char* kHelpTopics[kPageCount] = {
    "Wizard/welcome.html",  "Wizard/modify.html",   "Wizard/selecttheme.html", "Wizard/selectimages.html",
    "Wizard/setaparams.html", "Wizard/generate.html", "Wizard/final.html",
};

bool OpenAddress(const std::string& address) {
    return links::Opened(links::OpenAddress(address));
}

}  // namespace

const std::vector<Accelerator>& PageAccelerators(int pageIndex) {
    static const std::vector<Accelerator> none;
    return pageIndex >= 0 && pageIndex < kPageCount ? kPageAccelerators[pageIndex] : none;
}

std::string PageHelpTopic(int pageIndex) {
    return pageIndex >= 0 && pageIndex < kPageCount ? kHelpTopics[pageIndex] : "";
}

ShellCommands::ShellCommands(std::string helpFolder, std::string programFolder, ShellAddresses addresses)
    : helpFolder_(std::move(helpFolder)), programFolder_(std::move(programFolder)), addresses_(std::move(addresses)) {}

bool ShellCommands::ShowPageHelp(int pageIndex) const {
    std::string topic = PageHelpTopic(pageIndex);
    return !topic.empty() && links::OpenLocalFile(JoinPath(helpFolder_, topic));
}

bool ShellCommands::OpenShortcutOr(const std::string& shortcutName, const std::string& fallback) const {
    std::optional<std::string> address = links::ReadUrlFile(JoinPath(programFolder_, shortcutName));
    if (address && OpenAddress(*address)) return true;
    return OpenAddress(fallback);
}

bool ShellCommands::OpenHelp() const {
    if (links::OpenLocalFile(JoinPath(helpFolder_, "index.html"))) return true;
    return OpenShortcutOr("Online Help.url", addresses_.onlineHelp);
}

bool ShellCommands::OpenSupportLink() const {
    return OpenShortcutOr("Support.url", addresses_.support);
}

bool ShellCommands::OpenNews() const {
    return OpenAddress(addresses_.news);
}

int ShellCommands::MailSupport() const {
    QString subject = QString::fromUtf8(QUrl::toPercentEncoding(kSupportSubject));
    std::string mailto = "mailto:" + addresses_.supportMail + "?subject=" + subject.toStdString();
    if (OpenAddress(mailto)) return 0;
    if (FindProgram("xdg-email").empty()) return text::kMailSystemNotLoaded;
    int status = RunProgram("xdg-email", {"--subject", kSupportSubject, addresses_.supportMail});
    return status == 0 ? 0 : text::kMailSendFailed;
}

}  // namespace qv::wizard
