// The publishing session behind the publish dialog: settings, saved sites and log, the one
// connection, the remote folder tree's commands and the incremental transfer of an album.
//
// Every command may block on the network; the dialog runs them off its interface thread, one at
// a time, and raises the cancel flag to stop one (each wait then ends within a tenth of a second).
// Commands never show anything: what the user must see comes back as notices.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ftp_connection.h"
#include "ftp_log.h"
#include "ftp_settings.h"
#include "saved_sites.h"
#include "user_interaction.h"

namespace qv::publish {

struct Notice {
    std::string text;
    PromptIcon icon = PromptIcon::Error;
};

// Reports a transfer's progress (percentage, remote file); answers true when the user cancelled.
using ProgressReport = std::function<bool(int percent, const std::string& text)>;

class PublishSession {
public:
    PublishSession(AppProfile profile, FtpLog log, PasswordVault vault);
    ~PublishSession();

    // Reads the settings with their corrections, starts the log and loads the saved sites.
    void Initialise();
    const FtpSettings& Settings() const { return settings_; }
    const FtpLog& Log() const { return log_; }
    SiteList& Sites() { return sites_; }
    // Puts the address first among the sites, records the fields into it and saves the list.
    void RememberSite(const std::string& address, const LoginFields& fields);
    std::atomic<bool>& CancelFlag() { return cancel_; }

    struct ConnectResult {
        bool connected = false;
        bool anonymous = false;         // the log-in went anonymous (the box is to be checked)
        std::string addressText;        // the address as the box keeps it
        std::vector<Notice> notices;
    };
    // Connect: replaces the connection, falls back from active to passive mode when a probe
    // listing fails, and changes into the address's folder. Saves the sites.
    ConnectResult Connect(const std::string& address, const LoginFields& fields);
    void Disconnect();
    bool Connected() const { return connection_ != nullptr; }

    // The sub-folders of a tree item ("/" for the root, "/a/b" below it), or nullopt after a
    // failure (the connection is then dropped and a notice added).
    std::optional<std::vector<std::string>> ListFolders(const std::string& itemPath, std::vector<Notice>* notices);
    // The server-qualified path of a tree item: server, current folder unless "/", item path.
    std::string SelectedPath(const std::string& itemPath);
    // The tree item path of a server-qualified path ("" when it lies outside the current folder).
    std::string TreePathOf(const std::string& serverPath);

    // Creates every missing folder of a server-qualified path (its last component is a file name
    // and is not created unless the path ends in "/").
    bool CreateRemoteFolder(const std::string& serverPath, std::vector<Notice>* notices);
    // Create Folder below a tree item; on success *treePath is the new folder's item path.
    bool CreateFolder(const std::string& itemPath, const std::string& name, std::string* treePath,
                      std::vector<Notice>* notices);
    // Remove Folder of a tree item (never the root) with everything in it.
    bool RemoveFolder(const std::string& itemPath, std::vector<Notice>* notices);
    bool IsRemoteFolderEmpty(const std::string& serverPath);

    // Transfer Album: the incremental upload of the album folder into a server-qualified folder.
    bool TransferAlbum(const std::string& albumFolder, const std::string& serverFolder, const ProgressReport& progress,
                       std::vector<Notice>* notices);

    // On closing while connected: the selected folder's full path becomes the first saved site.
    void RememberSelectedFolder(const std::string& serverPath, const LoginFields& fields);

private:
    class Upload;

    std::unique_ptr<CMyFtpConnection> OpenConnection(const FtpLogin& login);
    // Stores the login of the first site in the list and saves the list.
    void SaveFirstSite(const LoginFields& fields);
    bool ServerPrefix(std::string* prefix);
    std::optional<std::string> RelativeToCurrent(const std::string& serverPath);
    bool DeleteRemoteFolder(const std::string& folder, int depth, std::vector<Notice>* notices);
    // Adds the connection's error as a notice; drops a connection that is no longer open.
    void ReportFailure(std::vector<Notice>* notices);

    AppProfile profile_;
    FtpLog log_;
    PasswordVault vault_;
    FtpSettings settings_;
    SiteList sites_;
    std::atomic<bool> cancel_{false};
    std::unique_ptr<CMyFtpConnection> connection_;
};

}  // namespace qv::publish
