#include "publish_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "file_list.h"
#include "paths.h"
#include "publish_messages.h"
#include "text.h"
#include "folders.h"

namespace qv::publish {

namespace {

constexpr int kMaxDeleteDepth = 64;
constexpr const char* kUploadingListName = "filelist.xml.uploading";

std::string WithSlash(std::string path) {
    if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
    return path;
}

// A name, from a server listing or the album, that may stand in a remote path: one component
// (also for servers that take '\\' as a separator) without control characters.
bool IsSingleComponent(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A path that stays as typed is still checked: it must make a valid ftp:// address.
bool IsValidRemotePath(const std::string& serverPath) { return CanonicalizeUrl("ftp://" + serverPath).has_value(); }

}  // namespace

PublishSession::PublishSession(AppProfile profile, FtpLog log, PasswordVault vault)
    : profile_(std::move(profile)), log_(std::move(log)), vault_(std::move(vault)) {}

PublishSession::~PublishSession() { Disconnect(); }

void PublishSession::Initialise() {
    settings_ = ReadFtpSettings(profile_);
    log_.WriteHeader();
    log_.Write(SettingsLogEntry(settings_));
    sites_.Load(profile_, vault_);
}

void PublishSession::RememberSite(const std::string& address, const LoginFields& fields) {
    sites_.PutFirst(address);
    SaveFirstSite(fields);
}

void PublishSession::SaveFirstSite(const LoginFields& fields) {
    sites_.SaveCurrentSite(0, fields);
    sites_.Save(profile_, vault_);
}

void PublishSession::Disconnect() {
    if (connection_) connection_->Close();
    connection_.reset();
}

std::unique_ptr<CMyFtpConnection> PublishSession::OpenConnection(const FtpLogin& login) {
    auto connection = std::make_unique<CMyFtpConnection>(login, SessionTimeouts(settings_), settings_.retryCount,
                                                         settings_.retryDelay, log_, &cancel_);
    connection->Open();
    return connection;
}

PublishSession::ConnectResult PublishSession::Connect(const std::string& address, const LoginFields& fields) {
    ConnectResult result;
    Disconnect();
    cancel_ = false;
    result.addressText = sites_.PutFirst(address);

    std::optional<FtpUrl> url = ParseUrl(address);
    if (!url || url->scheme != "ftp") url = ParseUrl("ftp://" + address);
    if (!url || url->scheme != "ftp" || url->server.empty()) {
        result.notices.push_back({kMsgInvalidUrl, PromptIcon::Error});
        if (url) SaveFirstSite(fields);
        return result;
    }

    log_.Write("Connecting to " + url->server);
    FtpLogin login;
    login.server = url->server;
    login.port = url->port;
    const bool named = !fields.anonymous && !fields.login.empty();
    if (named) {
        log_.Write("Username: " + fields.login + "\r\nPassword: (hidden)\r\n");
        login.user = fields.login;
        login.password = fields.password;
    } else {
        log_.Write("Anonymous login.");
    }

    std::unique_ptr<CMyFtpConnection> connection;
    if (!settings_.forcePassive) {
        connection = OpenConnection(login);
        // Some networks let the control connection through but not the server's connection back:
        // a listing shows whether active data connections work.
        std::vector<FtpFileInfo> probe;
        bool works = connection->IsOpen() &&
                     (connection->Ftp().List("*", &probe) || connection->LastError() == kErrorNoMoreFiles);
        if (works) {
            log_.Write("Connected to " + login.server + ", PassiveMode = false");
        } else {
            connection.reset();
        }
    }
    if (!connection) {
        if (!settings_.forcePassive) log_.Write("Connection failed.\r\nTrying passive mode...");
        login.passive = true;
        connection = OpenConnection(login);
        if (connection->IsOpen()) {
            log_.Write("Connected to " + login.server + ", PassiveMode = true");
        }
    }

    bool ready = connection->IsOpen();
    if (ready) {
        std::string path = url->path.empty() ? "/" : url->path;
        if (!connection->RetrySetCurrentDirectory(path)) {
            std::string current;
            ready = connection->RetryGetCurrentDirectory(&current) && current != "/" && current != path &&
                    connection->RetrySetCurrentDirectory(current + path);
            path = current + path;
        }
        // A connection opened again after a drop returns to the folder entered here.
        if (ready) connection->SetInitialDir(path);
    }
    if (ready) {
        connection_ = std::move(connection);
        result.connected = true;
        result.anonymous = !named;
    } else {
        std::string text = connection->ErrorText();
        if (text.empty()) text = kMsgConnectException;
        log_.Write(text);
        result.notices.push_back({text, PromptIcon::Error});
        connection->Close();
    }
    LoginFields saved = fields;
    if (result.anonymous) saved.anonymous = true;
    SaveFirstSite(saved);
    return result;
}

void PublishSession::ReportFailure(std::vector<Notice>* notices) {
    // Cancel is the user's own doing: nothing to report, and the transfer opens the connection again.
    if (cancel_) return;
    std::string text = connection_ ? connection_->ErrorText() : std::string();
    notices->push_back({text.empty() ? kMsgConnectException : text, PromptIcon::Error});
    // A connection the retries could not bring back is of no more use.
    if (connection_ && !connection_->IsOpen()) Disconnect();
}

std::optional<std::vector<std::string>> PublishSession::ListFolders(const std::string& itemPath,
                                                                    std::vector<Notice>* notices) {
    if (!connection_) return std::nullopt;
    std::string current;
    if (!connection_->RetryGetCurrentDirectory(&current)) {
        ReportFailure(notices);
        return std::nullopt;
    }
    std::string folder = itemPath == "/" ? current : WithSlash(current) + (itemPath.empty() ? "" : itemPath.substr(itemPath[0] == '/'));
    std::vector<FtpFileInfo> entries;
    std::vector<std::string> folders;
    if (!connection_->RetryFindFile(WithSlash(folder) + "*", &entries)) {
        if (connection_->LastError() == kErrorNoMoreFiles || connection_->LastError() == 0) return folders;
        ReportFailure(notices);
        return std::nullopt;
    }
    const std::string base = "ftp://" + connection_->ServerName() + WithSlash(folder);
    for (const FtpFileInfo& entry : entries) {
        if (!entry.folder || !IsSingleComponent(entry.name)) continue;
        // A folder whose address changes when made canonical is left out of the tree.
        const std::string url = base + entry.name;
        std::optional<std::string> canonical = CanonicalizeUrl(url);
        if (canonical && AsciiEqualsNoCase(*canonical, url)) folders.push_back(entry.name);
    }
    return folders;
}

std::string PublishSession::SelectedPath(const std::string& itemPath) {
    if (!connection_) return {};
    std::string current;
    connection_->RetryGetCurrentDirectory(&current);
    std::string path = connection_->ServerName();
    if (current != "/") path += current;
    return path + itemPath;
}

bool PublishSession::ServerPrefix(std::string* prefix) {
    std::string current;
    if (!connection_ || !connection_->RetryGetCurrentDirectory(&current)) return false;
    *prefix = WithSlash(connection_->ServerName() + current);
    return true;
}

std::optional<std::string> PublishSession::RelativeToCurrent(const std::string& serverPath) {
    std::string prefix;
    if (!ServerPrefix(&prefix)) return std::nullopt;
    std::string path = NormaliseSeparators(serverPath);
    if (WithSlash(path) == prefix) return std::string();
    if (path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return path.substr(prefix.size());
}

std::string PublishSession::TreePathOf(const std::string& serverPath) {
    std::optional<std::string> relative = RelativeToCurrent(serverPath);
    return relative ? "/" + *relative : std::string();
}

bool PublishSession::CreateRemoteFolder(const std::string& serverPath, std::vector<Notice>* notices) {
    if (!IsValidRemotePath(serverPath)) {
        notices->push_back({FillPlaceholder(kMsgCreateFolderUnknown, serverPath), PromptIcon::Error});
        return false;
    }
    std::optional<std::string> relative = RelativeToCurrent(serverPath);
    if (!relative) return false;
    std::string current;
    connection_->RetryGetCurrentDirectory(&current);
    current = WithSlash(current);
    std::vector<std::string> components;
    size_t start = 0;
    for (size_t end; (end = relative->find_first_of("/\\", start)) != std::string::npos; start = end + 1) {
        if (end > start) components.push_back(relative->substr(start, end - start));
    }
    for (const std::string& component : components) {
        std::vector<FtpFileInfo> entries;
        bool found = false;
        if (connection_->RetryFindFile(current + "*", &entries)) {
            for (const FtpFileInfo& entry : entries) found = found || (entry.folder && entry.name == component);
        } else if (!connection_->IsOpen()) {
            ReportFailure(notices);
            return false;
        }
        if (!found && !connection_->RetryCreateDirectory(current + component)) {
            const FtpReply& reply = connection_->LastResponse();
            std::string text = reply.code != 0 && !reply.text.empty()
                                   ? reply.text
                                   : FillPlaceholder(kMsgCreateFolderUnknown, current + component);
            notices->push_back({text, PromptIcon::Error});
            if (!connection_->IsOpen()) Disconnect();
            return false;
        }
        current += component + "/";
    }
    return true;
}

bool PublishSession::CreateFolder(const std::string& itemPath, const std::string& name, std::string* treePath,
                                  std::vector<Notice>* notices) {
    if (!connection_) return false;
    std::string path = WithSlash(SelectedPath(itemPath)) + name;
    path = WithSlash(path);
    *treePath = TreePathOf(path);
    if (!CreateRemoteFolder(path, notices)) {
        notices->push_back({kMsgCannotCreateFolder, PromptIcon::Error});
        return false;
    }
    return true;
}

bool PublishSession::DeleteRemoteFolder(const std::string& folder, int depth, std::vector<Notice>* notices) {
    if (depth > kMaxDeleteDepth) return false;
    const std::string prefix = WithSlash(folder);
    for (;;) {
        std::vector<FtpFileInfo> entries;
        if (!connection_->RetryFindFile(prefix + "*", &entries)) {
            if (connection_->LastError() != kErrorNoMoreFiles) {
                ReportFailure(notices);
                return false;
            }
            break;
        }
        bool restart = false;
        bool anything = false;
        for (const FtpFileInfo& entry : entries) {
            if (entry.name == "." || entry.name == "..") continue;
            // A name that is not one path component could reach outside the folder.
            if (!IsSingleComponent(entry.name)) return false;
            anything = true;
            if (entry.folder) {
                if (!DeleteRemoteFolder(prefix + entry.name + "/", depth + 1, notices)) return false;
                restart = true;
                break;
            }
            if (!connection_->RetryRemove(prefix + entry.name)) return false;
        }
        if (!restart || !anything) break;
    }
    return connection_->RetryRemoveDirectory(folder);
}

bool PublishSession::RemoveFolder(const std::string& itemPath, std::vector<Notice>* notices) {
    if (!connection_) return false;
    std::optional<std::string> folder = RelativeToCurrent(SelectedPath(itemPath));
    // The root of the tree is never deleted, nor anything that climbs out of it.
    if (!folder || folder->empty() || *folder == "/") return false;
    for (size_t start = 0; start <= folder->size();) {
        size_t end = folder->find('/', start);
        if (end == std::string::npos) end = folder->size();
        std::string segment = folder->substr(start, end - start);
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    bool removed = DeleteRemoteFolder(*folder, 0, notices);
    if (!removed) notices->push_back({FillPlaceholder(kMsgRemoveFolderFailed, *folder), PromptIcon::Error});
    return removed;
}

bool PublishSession::IsRemoteFolderEmpty(const std::string& serverPath) {
    if (!connection_ || !IsValidRemotePath(serverPath)) return false;
    const std::string& server = connection_->ServerName();
    std::string path = NormaliseSeparators(serverPath);
    if (path.compare(0, server.size(), server) != 0) return false;
    std::string folder = path.substr(server.size());
    if (!folder.empty()) folder = WithSlash(folder);
    std::vector<FtpFileInfo> entries;
    if (!connection_->RetryFindFile(folder + "*", &entries)) return connection_->LastError() == kErrorNoMoreFiles;
    for (const FtpFileInfo& entry : entries) {
        if (entry.name != "." && entry.name != "..") return false;
    }
    return true;
}

void PublishSession::RememberSelectedFolder(const std::string& serverPath, const LoginFields& fields) {
    if (!connection_ || serverPath.empty()) return;
    RememberSite(serverPath, fields);
}

// One transfer: the file lists, the uploads in list order and the list last.
class PublishSession::Upload {
public:
    Upload(PublishSession& session, const ProgressReport& progress, std::vector<Notice>* notices)
        : session_(session), progress_(progress), notices_(notices) {}

    bool SyncFolder(std::string localFolder, std::string remoteFolder);

private:
    std::unique_ptr<TiXmlDocument> LoadRemoteFileList(const std::string& remoteFolder);
    bool UploadFileList(const std::string& localFolder, const TiXmlElement& element, const std::string& remoteFolder);
    bool UploadFile(const std::string& localFile, const std::string& remoteFile, bool createFolders);
    bool PublishFileList(const std::string& localFolder, const std::string& remoteFolder);
    bool Put(const std::string& localFile, const std::string& remoteFile);

    PublishSession& session_;
    const ProgressReport& progress_;
    std::vector<Notice>* notices_;
    std::unordered_set<std::string> madeFolders_;
    int uploaded_ = 0;
    int total_ = 0;
};

bool PublishSession::Upload::SyncFolder(std::string localFolder, std::string remoteFolder) {
    localFolder = NormaliseSeparators(localFolder);
    if (localFolder.empty()) return false;
    localFolder = WithSlash(localFolder);
    remoteFolder = NormaliseSeparators(remoteFolder);
    if (!remoteFolder.empty()) remoteFolder = WithSlash(remoteFolder);

    total_ = CountFiles(localFolder);
    auto root = std::make_unique<TiXmlElement>("FileList");
    TiXmlDocument previous(localFolder + kFileListName);
    const TiXmlDocument* last = previous.LoadFile() ? &previous : nullptr;
    if (std::optional<ReadFailure> failure = BuildFileList(localFolder, root.get(), last)) {
        // Publishing what could be read would leave the rest out and still report success.
        const std::string text = "Could not read " + failure->path + " (" + std::strerror(failure->error) + ")";
        session_.log_.Write(text);
        notices_->push_back({text, PromptIcon::Error});
        return false;
    }
    TiXmlDocument saved;
    saved.InsertEndChild(*root);
    if (!saved.SaveFile(localFolder + kFileListName)) {
        notices_->push_back({"Could not write " + localFolder + kFileListName, PromptIcon::Error});
        return false;
    }
    if (std::unique_ptr<TiXmlDocument> remote = LoadRemoteFileList(remoteFolder)) {
        RemoveUnchanged(root.get(), remote->FirstChildElement("FileList"));
    }
    return UploadFileList(localFolder, *root, remoteFolder) && PublishFileList(localFolder, remoteFolder);
}

std::unique_ptr<TiXmlDocument> PublishSession::Upload::LoadRemoteFileList(const std::string& remoteFolder) {
    std::optional<std::string> relative = session_.RelativeToCurrent(remoteFolder + kFileListName);
    if (!relative) return nullptr;
    std::optional<folders::PrivateFile> copy = folders::PrivateFile::Create("", "qv-filelist-", ".xml");
    if (!copy) return nullptr;
    const std::string path = copy->path();
    bool downloaded = session_.connection_->Ftp().GetFile(*relative, copy->descriptor(), kMaxFileListBytes);
    std::unique_ptr<TiXmlDocument> document;
    if (downloaded) {
        std::string problem;
        FILE* file = std::fopen(path.c_str(), "rb");
        std::string text;
        if (file) {
            char buffer[65536];
            size_t count;
            while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
            std::fclose(file);
        }
        document = ReadFileList(text, &problem);
        if (!document) {
            const std::string warning = "The file list on the server could not be read (" + problem +
                                        "); every file of the album is uploaded again.";
            session_.log_.Write(warning);
            notices_->push_back({warning, PromptIcon::Warning});
        }
    } else if (session_.connection_->LastError() == kErrorFileTooLarge) {
        const std::string warning = "The file list on the server is too large to be read; every file of the album "
                                    "is uploaded again.";
        session_.log_.Write(warning);
        notices_->push_back({warning, PromptIcon::Warning});
    }
    copy->Remove();
    return document;
}

bool PublishSession::Upload::UploadFileList(const std::string& localFolder, const TiXmlElement& element,
                                            const std::string& remoteFolder) {
    bool createFolders = true;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::optional<std::string> name = EntryFileName(child->ValueStr());
        if (!name || !IsSingleComponent(*name)) {
            const std::string shown = localFolder + (name ? *name : child->ValueStr());
            notices_->push_back({FillPlaceholder(kMsgUnpublishableName, shown), PromptIcon::Error});
            return false;
        }
        const char* type = child->Attribute("type");
        if (type && AsciiEqualsNoCase(type, "folder")) {
            if (!UploadFileList(localFolder + *name + "/", *child, remoteFolder + *name + "/")) return false;
        } else {
            if (!UploadFile(localFolder + *name, remoteFolder + *name, createFolders)) return false;
            createFolders = false;
        }
    }
    return true;
}

bool PublishSession::Upload::Put(const std::string& localFile, const std::string& remoteFile) {
    std::optional<std::string> relative = session_.RelativeToCurrent(remoteFile);
    if (!relative) return false;
    int percent = total_ > 0 ? uploaded_ * 100 / total_ : 0;
    if (progress_(percent, remoteFile)) return false;
    if (!session_.connection_->RetryPutFile(localFile, *relative)) {
        session_.ReportFailure(notices_);
        return false;
    }
    return true;
}

bool PublishSession::Upload::UploadFile(const std::string& localFile, const std::string& remoteFile, bool createFolders) {
    if (createFolders) {
        const std::string folder = ParentFolder(remoteFile);
        if (!madeFolders_.count(folder)) {
            if (!session_.CreateRemoteFolder(remoteFile, notices_)) return false;
            madeFolders_.insert(folder);
        }
    }
    if (!Put(localFile, remoteFile)) return false;
    ++uploaded_;
    return true;
}

bool PublishSession::Upload::PublishFileList(const std::string& localFolder, const std::string& remoteFolder) {
    // The list goes up under another name and takes its place only once it is whole, so the
    // server's list never claims files that did not arrive.
    if (!madeFolders_.count(ParentFolder(remoteFolder + kFileListName)) &&
        !session_.CreateRemoteFolder(remoteFolder + kFileListName, notices_)) {
        return false;
    }
    if (!Put(localFolder + kFileListName, remoteFolder + kUploadingListName)) return false;
    std::optional<std::string> from = session_.RelativeToCurrent(remoteFolder + kUploadingListName);
    std::optional<std::string> to = session_.RelativeToCurrent(remoteFolder + kFileListName);
    if (!from || !to) return false;
    CMyFtpConnection& connection = *session_.connection_;
    if (!connection.Ftp().Rename(*from, *to)) {
        // Servers that will not rename over a file need the old list out of the way first.
        connection.Ftp().Remove(*to);
        if (!connection.RetryRename(*from, *to)) {
            session_.ReportFailure(notices_);
            return false;
        }
    }
    return true;
}

bool PublishSession::TransferAlbum(const std::string& albumFolder, const std::string& serverFolder,
                                   const ProgressReport& progress, std::vector<Notice>* notices) {
    if (!connection_) return false;
    cancel_ = false;
    log_.Write("Transferring album to folder:\r\n" + serverFolder);
    Upload upload(*this, progress, notices);
    bool done = upload.SyncFolder(albumFolder, serverFolder);
    if (cancel_) {
        // Cancel may have cut a file short and with it the connection: open it again for the next
        // command.
        cancel_ = false;
        if (connection_ && !connection_->IsOpen() && !connection_->ResetConnection()) Disconnect();
    }
    if (done) {
        log_.Write("Transfer finished successfully\r\n");
    } else {
        const std::string text = FillPlaceholder(kMsgTransferFailed, serverFolder);
        log_.Write(text);
        notices->push_back({text, PromptIcon::Error});
    }
    return done;
}

}  // namespace qv::publish
