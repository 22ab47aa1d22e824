// The publish dialog's message texts.
#pragma once

namespace qv::publish {

inline constexpr const char* kMsgNoSession = "Cannot open an Internet Session.  Please check your internet configuration.";
inline constexpr const char* kMsgInvalidUrl =
    "Please enter a valid FTP URL.\n\nFor example:\nftp://ftp.example.com/photos\nftp.example.com/photos";
inline constexpr const char* kMsgConnectException =
    "An exception occurred when attempting to create an FTP connection.\nPlease check your internet configuration "
    "and make sure your environment\nis set up with WININET.DLL in the path.";
inline constexpr const char* kMsgCannotCreateFolder =
    "Can not create a remote folder.\n\nPlease check that you have an appropriate access rights on the server.";
inline constexpr const char* kMsgConfirmRemoveFolder =
    "Are you sure you want to completely remove FTP folder \"%s\" including all its content and subfolders?";
inline constexpr const char* kMsgRemoveFolderFailed =
    "Failed to delete the remote folder \"%s\".\n\nPlease check that you have an appropriate access rights on the "
    "server.";
inline constexpr const char* kMsgNonEmptyFolder =
    "You are going to publish the album into the non-empty folder:\n%s\n\nIt is higly recommended to publish each "
    "new album into a new folder.\nOtherwise your existing files will be overwritten.\n\nAre you sure you wish to "
    "continue?";
inline constexpr const char* kMsgTransferFailed =
    "Can not transfer album data to \"%s\" folder.\nPlease, check the error log file for details.";
inline constexpr const char* kMsgUnpublishableName =
    "The album file \"%s\" cannot be published: a backslash or a control character in its name could place it "
    "outside the album's folder on the server.\nPlease rename it and publish again.";
inline constexpr const char* kMsgCreateFolderUnknown = "Unknown error.\n\nFailed to create folder:\n%s";
inline constexpr const char* kMsgNotConnected = "An FTP connection has not been established.";
inline constexpr const char* kMsgNotGenerated =
    "The album was not generated at the previous step. Please return to the previous step and generate the album "
    "first.";

}  // namespace qv::publish
