// "filelist.xml": what the last publication put into a remote folder.
//
// Root element "FileList"; one element per entry of a folder, named "f." and the entry's name,
// with "type" = "folder" or "file"; folder elements hold their entries. A file element has
// "id" (the content fingerprint of the first 30016 bytes, kept so that older lists stay
// readable), "size" (bytes) and "hash" (BLAKE2b-256 of the whole content, hexadecimal). A file
// counts as unchanged only when all three agree.
//
// Names are encoded so that any file name makes a valid element name: every byte that may not
// stand in an element name (blanks, brackets, '&', quotes, ...), a ':' and every byte of a name
// that is not valid UTF-8 become ':' and two upper-case hexadecimal digits. Names made only of
// letters, digits, '.', '-', '_' and UTF-8 stay as they are, so older lists read the same.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xml_document.h"

namespace qv::publish {

constexpr const char* kFileListName = "filelist.xml";

// "f." followed by the encoded name.
std::string EntryElementName(std::string_view fileName);
// The file name of an element name; nullopt when it is not one of ours or decodes to a name that
// is not a single path component.
std::optional<std::string> EntryFileName(std::string_view elementName);

struct FileDigest {
    std::string fingerprint;
    uint64_t size = 0;
    std::string hash;
};
// nullopt when the file cannot be read.
std::optional<FileDigest> DigestFile(const std::string& path);

// A local folder that could not be listed, or an entry of one that could not be looked at.
struct ReadFailure {
    std::string path;
    int error = 0;  // errno
};

// Appends the folder's entries to parent: sub-folders (recursively) and regular files, in the
// order the file system lists them. The album's own file list at the top is never listed. A file's
// digest is taken from previous (the list this folder kept from the last transfer, loaded from its
// file) when its size and modification time ("mtime", nanoseconds) are the same and that time lies
// before the list was written; otherwise the file is read. Answers the first folder or entry that
// could not be read, nullopt when everything was: a list without it would leave files out unseen.
[[nodiscard]] std::optional<ReadFailure> BuildFileList(const std::string& folder, TiXmlElement* parent,
                                                       const TiXmlDocument* previous = nullptr);
// The number of files BuildFileList lists, in every sub-folder; a folder that cannot be read counts 0.
int CountFiles(const std::string& folder);

// Removes from local every file element whose remote counterpart agrees in fingerprint, size and
// hash, and every folder element left empty by that. Remote children are looked up by exact name
// first, then without regard to case; remote folders deeper than a bound are not looked into.
void RemoveUnchanged(TiXmlElement* local, const TiXmlElement* remote);

// Reads a list from its text; null (with a reason in *problem) for a text that is too large,
// does not parse or has no FileList root.
std::unique_ptr<TiXmlDocument> ReadFileList(std::string_view text, std::string* problem);
constexpr uint64_t kMaxFileListBytes = 32 * 1024 * 1024;

}  // namespace qv::publish
