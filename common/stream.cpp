#include "stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "paths.h"

namespace {

constexpr size_t kBufferSize = 64 * 1024;

HRESULT WriteErrorCode(int error) {
    return error == ENOSPC || error == EDQUOT ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
}

// Reference counting shared by both stream kinds.
class RefCountedStream : public IStream {
public:
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override {
        uint32_t left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<uint32_t> references_{1};
};

// Resolves a seek against the current position and size; false when it lands before 0.
bool SeekTarget(int64_t offset, SeekOrigin origin, uint64_t current, uint64_t size, uint64_t* target) {
    int64_t base = origin == SeekOrigin::Begin ? 0 : static_cast<int64_t>(origin == SeekOrigin::Current ? current : size);
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) return false;
    *target = static_cast<uint64_t>(base + offset);
    return true;
}

class FileStream final : public RefCountedStream {
public:
    static FileStream* Open(const std::string& path, FileMode mode) {
        if (mode == FileMode::Read) {
            int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return nullptr;
            struct stat info {};
            if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
                close(fd);
                return nullptr;
            }
            return new FileStream(fd, path, std::string(), static_cast<uint64_t>(info.st_size));
        }
        std::string temporary;
        int fd = CreateTemporaryBeside(path, &temporary);
        if (fd < 0) return nullptr;
        return new FileStream(fd, path, temporary, 0);
    }

    HRESULT Read(void* buffer, size_t size, size_t* read) override {
        if (read) *read = 0;
        if (fd_ < 0) return STG_E_READFAULT;
        HRESULT flushed = FlushWrites();
        if (Failed(flushed)) return flushed;
        auto* out = static_cast<uint8_t*>(buffer);
        size_t done = 0;
        while (done < size) {
            if (position_ >= readStart_ && position_ < readStart_ + readLength_) {
                size_t offset = static_cast<size_t>(position_ - readStart_);
                size_t chunk = std::min(size - done, readLength_ - offset);
                memcpy(out + done, readBuffer_.data() + offset, chunk);
                done += chunk;
                position_ += chunk;
                continue;
            }
            if (position_ >= size_) break;
            if (size - done >= kBufferSize) {
                ssize_t got = pread(fd_, out + done, size - done, static_cast<off_t>(position_));
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) return STG_E_READFAULT;
                if (got == 0) break;
                done += static_cast<size_t>(got);
                position_ += static_cast<uint64_t>(got);
                continue;
            }
            readBuffer_.resize(kBufferSize);
            ssize_t got = pread(fd_, readBuffer_.data(), kBufferSize, static_cast<off_t>(position_));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return STG_E_READFAULT;
            if (got == 0) break;
            readStart_ = position_;
            readLength_ = static_cast<size_t>(got);
        }
        if (read) *read = done;
        return S_OK;
    }

    HRESULT Write(const void* data, size_t size, size_t* written) override {
        if (written) *written = 0;
        if (fd_ < 0 || temporary_.empty()) return STG_E_ACCESSDENIED;
        if (Failed(failure_)) return failure_;
        readLength_ = 0;
        if (!pending_.empty() && position_ != pendingStart_ + pending_.size()) {
            HRESULT flushed = FlushWrites();
            if (Failed(flushed)) return flushed;
        }
        if (pending_.empty()) pendingStart_ = position_;
        const auto* in = static_cast<const uint8_t*>(data);
        pending_.insert(pending_.end(), in, in + size);
        position_ += size;
        size_ = std::max(size_, position_);
        if (pending_.size() >= kBufferSize) {
            HRESULT flushed = FlushWrites();
            if (Failed(flushed)) return flushed;
        }
        if (written) *written = size;
        return S_OK;
    }

    HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) override {
        uint64_t target = 0;
        if (!SeekTarget(offset, origin, position_, size_, &target)) return STG_E_SEEKERROR;
        position_ = target;
        if (position) *position = position_;
        return S_OK;
    }

    HRESULT SetSize(uint64_t size) override {
        if (fd_ < 0 || temporary_.empty()) return STG_E_ACCESSDENIED;
        HRESULT flushed = FlushWrites();
        if (Failed(flushed)) return flushed;
        if (ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(WriteErrorCode(errno));
        size_ = size;
        readLength_ = 0;
        return S_OK;
    }

    HRESULT GetSize(uint64_t* size) override {
        if (size) *size = size_;
        return S_OK;
    }

    HRESULT Commit() override {
        if (fd_ < 0) return committed_ ? failure_ : STG_E_WRITEFAULT;
        if (temporary_.empty()) return S_OK;
        HRESULT result = FlushWrites();
        if (close(fd_) != 0 && Succeeded(result)) result = Fail(WriteErrorCode(errno));
        fd_ = -1;
        committed_ = true;
        if (Succeeded(result) && rename(temporary_.c_str(), path_.c_str()) != 0) result = Fail(STG_E_CANTSAVE);
        if (Failed(result)) unlink(temporary_.c_str());
        failure_ = result;
        return result;
    }

    void Discard() {
        if (temporary_.empty() || committed_) return;
        close(fd_);
        fd_ = -1;
        unlink(temporary_.c_str());
        committed_ = true;
        failure_ = STG_E_WRITEFAULT;
    }

private:
    FileStream(int fd, std::string path, std::string temporary, uint64_t size)
        : fd_(fd), path_(std::move(path)), temporary_(std::move(temporary)), size_(size) {}

    ~FileStream() override {
        if (!temporary_.empty() && !committed_) Commit();
        if (fd_ >= 0) close(fd_);
    }

    // Creates a new file with an unpredictable name in the target's folder.
    static int CreateTemporaryBeside(const std::string& path, std::string* temporary) {
        std::string folder = qv::ParentFolder(path);
        std::string name = qv::FileName(path);
        if (name.empty()) return -1;
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            char suffix[24];
            snprintf(suffix, sizeof suffix, ".%08x%08x", random(), random());
            std::string leaf = ".";
            leaf.append(name, 0, 200).append(suffix).append(".part");
            *temporary = qv::JoinPath(folder, leaf);
            int fd = open(temporary->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0 || errno != EEXIST) return fd;
        }
        return -1;
    }

    HRESULT Fail(HRESULT code) {
        if (Succeeded(failure_)) failure_ = code;
        return code;
    }

    HRESULT FlushWrites() {
        if (Failed(failure_)) return failure_;
        size_t done = 0;
        while (done < pending_.size()) {
            ssize_t put = pwrite(fd_, pending_.data() + done, pending_.size() - done,
                                 static_cast<off_t>(pendingStart_ + done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return Fail(WriteErrorCode(put < 0 ? errno : ENOSPC));
            done += static_cast<size_t>(put);
        }
        pending_.clear();
        return S_OK;
    }

    int fd_;
    std::string path_;
    std::string temporary_;  // empty for read-only streams
    uint64_t size_;
    uint64_t position_ = 0;
    std::vector<uint8_t> readBuffer_;
    uint64_t readStart_ = 0;
    size_t readLength_ = 0;
    std::vector<uint8_t> pending_;
    uint64_t pendingStart_ = 0;
    HRESULT failure_ = S_OK;
    bool committed_ = false;
};

class MemoryStream final : public RefCountedStream {
public:
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    HRESULT Read(void* buffer, size_t size, size_t* read) override {
        size_t available = position_ < bytes_.size() ? bytes_.size() - static_cast<size_t>(position_) : 0;
        size_t chunk = std::min(size, available);
        if (chunk) memcpy(buffer, bytes_.data() + position_, chunk);
        position_ += chunk;
        if (read) *read = chunk;
        return S_OK;
    }

    HRESULT Write(const void* data, size_t size, size_t* written) override {
        if (written) *written = 0;
        if (position_ > bytes_.max_size() - size) return STG_E_MEDIUMFULL;
        size_t end = static_cast<size_t>(position_) + size;
        if (end > bytes_.size()) bytes_.resize(end);
        if (size) memcpy(bytes_.data() + position_, data, size);
        position_ = end;
        if (written) *written = size;
        return S_OK;
    }

    HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) override {
        uint64_t target = 0;
        if (!SeekTarget(offset, origin, position_, bytes_.size(), &target)) return STG_E_SEEKERROR;
        position_ = target;
        if (position) *position = position_;
        return S_OK;
    }

    HRESULT SetSize(uint64_t size) override {
        if (size > bytes_.max_size()) return STG_E_MEDIUMFULL;
        bytes_.resize(static_cast<size_t>(size));
        return S_OK;
    }

    HRESULT GetSize(uint64_t* size) override {
        if (size) *size = bytes_.size();
        return S_OK;
    }

    HRESULT Commit() override { return S_OK; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

}  // namespace

IStream* OpenFileStream(const std::string& path, FileMode mode) {
    return FileStream::Open(path, mode);
}

void DiscardFileStream(IStream* stream) {
    if (auto* file = dynamic_cast<FileStream*>(stream)) file->Discard();
}

IStream* CreateMemoryStream(std::vector<uint8_t> initial) {
    return new MemoryStream(std::move(initial));
}

bool ReadAll(IStream* stream, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!stream) return false;
    uint64_t position = 0, size = 0;
    if (Succeeded(stream->Seek(0, SeekOrigin::Current, &position)) && Succeeded(stream->GetSize(&size)) &&
        size > position && size - position < (uint64_t(1) << 40)) {
        bytes.reserve(static_cast<size_t>(size - position));
    }
    uint8_t chunk[kBufferSize];
    for (;;) {
        size_t got = 0;
        if (Failed(stream->Read(chunk, sizeof chunk, &got))) return false;
        if (got == 0) return true;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}
