// IStream: the reference-counted byte stream that crosses module boundaries, with a buffered
// file stream and a growable memory stream.
//
// A stream that writes reports every failure: Write answers a failure code when bytes could not
// be written, and Commit flushes and closes the file, answering a failure when that fails. A file
// stream opened for creation writes into a temporary file beside its target and renames it over
// the target on Commit, so a failed or abandoned write never leaves a partial file under the
// target's name. The last Release of a stream that was not committed commits it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005u);
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT STG_E_SEEKERROR = static_cast<HRESULT>(0x80030019u);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);
constexpr HRESULT STG_E_CANTSAVE = static_cast<HRESULT>(0x80030103u);

constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

enum class SeekOrigin { Begin, Current, End };

class IStream {
public:
    virtual uint32_t AddRef() = 0;
    // Returns the references left; 0 means this call freed the stream.
    virtual uint32_t Release() = 0;
    // Reads up to size bytes; *read (when given) receives the count, 0 at the end.
    virtual HRESULT Read(void* buffer, size_t size, size_t* read) = 0;
    // Writes all size bytes or answers a failure code.
    virtual HRESULT Write(const void* data, size_t size, size_t* written) = 0;
    virtual HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT GetSize(uint64_t* size) = 0;
    // Makes everything written durable under the stream's name; S_OK for read-only streams.
    virtual HRESULT Commit() = 0;

protected:
    virtual ~IStream() = default;
};

enum class FileMode {
    Read,    // an existing file, read only
    Create,  // a new file (replacing one of that name on Commit), write and read
};

// Opens a file stream; null when the file cannot be opened or created, errno then telling why.
IStream* OpenFileStream(const std::string& path, FileMode mode);

// Abandons a file stream opened here with FileMode::Create: its temporary file is removed, the
// target stays as it was, and later writes and Commit fail. Other streams are left alone.
void DiscardFileStream(IStream* stream);

// A stream over bytes in memory, starting with a copy of initial.
IStream* CreateMemoryStream(std::vector<uint8_t> initial = {});

// Reads the whole stream from its current position to its end.
bool ReadAll(IStream* stream, std::vector<uint8_t>& bytes);

// Owns one reference to a stream.
class StreamRef {
public:
    StreamRef() = default;
    explicit StreamRef(IStream* adopted) : stream_(adopted) {}
    StreamRef(const StreamRef& other) : stream_(other.stream_) {
        if (stream_) stream_->AddRef();
    }
    StreamRef& operator=(StreamRef other) {
        std::swap(stream_, other.stream_);
        return *this;
    }
    ~StreamRef() {
        if (stream_) stream_->Release();
    }

    IStream* get() const { return stream_; }
    IStream* operator->() const { return stream_; }
    explicit operator bool() const { return stream_ != nullptr; }
    // Gives up the reference without releasing it.
    IStream* detach() {
        IStream* s = stream_;
        stream_ = nullptr;
        return s;
    }

private:
    IStream* stream_ = nullptr;
};
