#include <exception>

#include "package_records.h"
#include "paths.h"
#include "theme_package.h"

namespace qv {

namespace {

// Reads exactly size bytes; false when the stream ends first or fails.
bool ReadExactly(IStream* stream, void* buffer, size_t size) {
    size_t read = 0;
    return Succeeded(stream->Read(buffer, size, &read)) && read == size;
}

// Copies size bytes of the package to a new file at path; the file appears only when every byte
// arrived and was written.
bool CopyToFile(IStream* package, uint32_t size, const std::string& path) {
    StreamRef file(OpenFileStream(path, FileMode::Create));
    if (!file) return false;
    CopyResult copied = CopyBytes(package, file.get(), size);
    if (copied == CopyResult::SourceEnded) DiscardFileStream(file.get());
    return copied == CopyResult::Copied && Succeeded(file->Commit());
}

// A folder's end record: size 0 and a name that begins with '.', "." as the packer writes it.
bool IsFolderEnd(const ThemePackageEntry& entry) {
    return entry.Size == 0 && entry.Name.starts_with('.') && (entry.Name == "." || IsPlainPackageName(entry.Name));
}

}  // namespace

bool CThemePackage::Open(const std::string& path) {
    try {
        package_ = StreamRef();
        header_ = ThemePackageHeader();
        skippedModules_.clear();
        StreamRef package(OpenFileStream(path, FileMode::Read));
        HeaderBytes bytes;
        if (!package || !ReadExactly(package.get(), bytes.data(), bytes.size())) return false;
        ThemePackageHeader header = DecodeHeader(bytes);
        if (header.HeaderSize != ThemePackageHeader::kSize || header.Format != ThemePackageHeader::kFormat) {
            return false;
        }
        header_ = std::move(header);
        package_ = package;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CThemePackage::Extract(const std::string& destination) {
    try {
        skippedModules_.clear();
        return package_ && ExtractRecords(destination);
    } catch (const std::exception&) {
        return false;
    }
}

bool CThemePackage::ExtractRecords(const std::string& destination) {
    if (!CreateFolders(destination)) return false;
    if (Failed(package_->Seek(ThemePackageHeader::kSize, SeekOrigin::Begin, nullptr))) return false;
    // The folder being filled, relative to the destination; empty for the root.
    std::string current;
    for (;;) {
        EntryBytes bytes;
        if (!ReadExactly(package_.get(), bytes.data(), bytes.size())) return false;
        ThemePackageEntry entry = DecodeEntry(bytes);
        if (IsFolderEnd(entry)) {
            if (current.empty()) return true;
            current = ParentFolder(current);
            continue;
        }
        if (!IsPlainPackageName(entry.Name)) return false;
        std::string relative = JoinPath(current, entry.Name);
        std::string path = JoinPath(destination, relative);
        if (entry.Size == 0) {
            if (!CreateFolders(path)) return false;
            current = relative;
        } else if (IsModuleFileName(entry.Name)) {
            skippedModules_.push_back(relative);
            if (Failed(package_->Seek(int64_t(entry.Size) + 1, SeekOrigin::Current, nullptr))) return false;
        } else {
            if (!CopyToFile(package_.get(), entry.Size, path)) return false;
            if (Failed(package_->Seek(1, SeekOrigin::Current, nullptr))) return false;  // the pad byte
        }
    }
}

}  // namespace qv
