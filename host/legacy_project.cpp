#include "legacy_project.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "result_codes.h"
#include "byte_order.h"
#include "text.h"

namespace qv {

namespace {

constexpr uint32_t kLineTag = 0x23871287;
constexpr size_t kLineLimit = 8191;
constexpr size_t kParameterStringLimit = 1039;
constexpr int kMaxParameters = 100;
constexpr uint16_t kHeaderSize = 20;
constexpr int kNewestVersion = 10;
constexpr uint32_t kPixelThumbnail = 215145;
constexpr size_t kBitmapInfoSize = 44;
constexpr size_t kBitmapPixelBytes = 43202;
constexpr size_t kPlainValueSize = 260;

// Cuts one trailing newline, as written by either line convention.
void CutNewline(std::string& text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') text.pop_back();
    }
}

// Reads the file through its stream and knows how many bytes remain.
class Reader {
public:
    explicit Reader(IStream* stream) : stream_(stream) {
        if (Failed(stream_->Seek(0, SeekOrigin::Current, &position_)) || Failed(stream_->GetSize(&size_)))
            size_ = position_ = 0;
    }

    uint64_t Remaining() const { return size_ > position_ ? size_ - position_ : 0; }

    bool Bytes(void* out, size_t count) {
        size_t got = 0;
        if (count > Remaining() || Failed(stream_->Read(out, count, &got))) return false;
        position_ += got;
        return got == count;
    }

    bool U32(uint32_t* value) {
        uint8_t bytes[4];
        if (!Bytes(bytes, sizeof bytes)) return false;
        *value = ReadLittle32(bytes);
        return true;
    }

    bool Int(int* value) {
        uint32_t raw = 0;
        if (!U32(&raw)) return false;
        *value = static_cast<int32_t>(raw);
        return true;
    }

    bool Skip(uint64_t count) {
        if (count > Remaining()) return false;
        if (Failed(stream_->Seek(static_cast<int64_t>(count), SeekOrigin::Current, &position_))) return false;
        return true;
    }

    // Consumes the tag when the next four bytes are it.
    bool TakeTag() {
        if (Remaining() < 4) return false;
        uint8_t bytes[4];
        uint64_t start = position_;
        if (!Bytes(bytes, sizeof bytes)) return false;
        if (ReadLittle32(bytes) == kLineTag) return true;
        BackTo(start);
        return false;
    }

    // The length and text that follow a tag, cut at limit. 0, -1004 when the length is missing,
    // -1010 for a length beyond the file.
    int TaggedText(size_t limit, std::string* text) {
        uint32_t length = 0;
        if (!U32(&length)) return QV_E_READ_FILE;
        if (length > Remaining()) return QV_E_CORRUPTED;
        size_t kept = std::min<size_t>(length, limit);
        std::string raw(kept, '\0');
        if (!Bytes(raw.data(), kept) || !Skip(length - kept)) return QV_E_READ_FILE;
        *text = DecodeFileText(raw);
        return QV_OK;
    }

    // A tagged or plain line. 0, -1004 when there is none, -1010 for a length beyond the file.
    int Line(size_t limit, std::string* text) {
        text->clear();
        if (TakeTag()) return TaggedText(limit, text);
        // Plain text through a newline, at most the buffer's length, as fgets reads it.
        size_t wanted = static_cast<size_t>(std::min<uint64_t>(kLineLimit, Remaining()));
        if (wanted == 0) return QV_E_READ_FILE;
        uint64_t start = position_;
        std::string raw(wanted, '\0');
        if (!Bytes(raw.data(), wanted)) return QV_E_READ_FILE;
        size_t newline = raw.find('\n');
        if (newline != std::string::npos) {
            raw.resize(newline + 1);
            BackTo(start + raw.size());
        }
        CutNewline(raw);
        *text = DecodeFileText(raw);
        return QV_OK;
    }

private:
    void BackTo(uint64_t position) {
        if (Succeeded(stream_->Seek(static_cast<int64_t>(position), SeekOrigin::Begin, &position_))) return;
        position_ = size_;  // an unseekable stream reads as ended
    }

    IStream* stream_;
    uint64_t position_ = 0;
    uint64_t size_ = 0;
};

// Reads one line of a field that lost a further newline when it was written.
int FieldLine(Reader& reader, std::string* text) {
    int result = reader.Line(kLineLimit, text);
    if (result == QV_OK) CutNewline(*text);
    return result;
}

int ReadValue(Reader& reader, const QVParamInfo& param, int version, QVParamValueInfo* value) {
    if (!reader.Int(&value->Kind)) return QV_E_READ_FILE;
    if (param.Type == QV_FONT && version >= 5) {
        uint8_t block[QVFontBlock::kBinarySize];
        if (!reader.Bytes(block, sizeof block)) return QV_E_READ_FILE;
        auto font = QVFontBlockRef(QVFontBlock::FromBinary(block));
        font->lfFaceName = DecodeFileText(font->lfFaceName);
        value->FontBlock = std::move(font);
        return QV_OK;
    }
    if (reader.TakeTag()) {
        std::string text;
        if (int result = reader.TaggedText(kParameterStringLimit, &text); result != QV_OK) return result;
        value->String = text.c_str();
        return reader.Int(&value->Number) ? QV_OK : QV_E_READ_FILE;
    }
    uint8_t plain[kPlainValueSize];
    if (!reader.Bytes(plain, sizeof plain)) return QV_E_READ_FILE;
    value->Number = static_cast<int32_t>(ReadLittle32(plain));
    const void* end = memchr(plain, '\0', sizeof plain);
    if (end) {
        std::string_view text(reinterpret_cast<const char*>(plain), static_cast<const uint8_t*>(end) - plain);
        value->String = DecodeFileText(text).c_str();
    }
    return QV_OK;
}

// The stored value is the one the user had: it lies in the first entry of kind 0 or 4, where the
// parameters page puts the user's value, and becomes kind 4 so that saving keeps it.
void MarkUsersValue(QVParamInfo& param) {
    for (QVParamValueInfo& value : param.Values) {
        if (value.Kind != QV_VALUE_DEFAULT && value.Kind != QV_VALUE_INPUTED) continue;
        value.Kind = QV_VALUE_INPUTED;
        return;
    }
}

int ReadParameter(Reader& reader, int version, QVParamInfo* param) {
    if (!reader.Int(&param->Id)) return QV_E_READ_FILE;
    for (qv_string* name : {&param->InternalName, &param->FriendlyName, &param->Description}) {
        std::string text;
        if (int result = reader.Line(kLineLimit, &text); result != QV_OK) return result;
        *name = text.c_str();
    }
    int type = 0;
    uint32_t count = 0;
    if (!reader.Int(&type) || !reader.U32(&count)) return QV_E_READ_FILE;
    param->Type = static_cast<QVParamType>(type);
    for (uint32_t i = 0; i < count; ++i) {
        QVParamValueInfo value;
        if (int result = ReadValue(reader, *param, version, &value); result != QV_OK) return result;
        param->Values.PushBack(value);
    }
    MarkUsersValue(*param);
    return QV_OK;
}

int ReadPicture(Reader& reader, int version, ProjectPicture* picture) {
    std::string* fields[] = {&picture->Name, &picture->Path, version > 1 ? &picture->RelativePath : nullptr,
                             &picture->Description, version > 5 ? &picture->Album : nullptr};
    for (std::string* field : fields) {
        if (!field) continue;
        if (int result = FieldLine(reader, field); result != QV_OK) return result;
    }
    return QV_OK;
}

// A 24- or 32-bit uncompressed bitmap whose rows fit in the bytes given; otherwise none.
LegacyThumbnail DecodeBitmap(const uint8_t* info, const uint8_t* pixels, size_t size) {
    LegacyThumbnail thumbnail;
    int32_t width = static_cast<int32_t>(ReadLittle32(info + 4));
    int32_t height = static_cast<int32_t>(ReadLittle32(info + 8));
    uint16_t planes = ReadLittle16(info + 12);
    uint16_t bits = ReadLittle16(info + 14);
    uint32_t compression = ReadLittle32(info + 16);
    if (ReadLittle32(info) != 40 || planes != 1 || compression != 0 || (bits != 24 && bits != 32)) return thumbnail;
    if (width <= 0 || height == 0 || height == INT32_MIN) return thumbnail;
    uint64_t rows = static_cast<uint64_t>(height < 0 ? -int64_t(height) : height);
    uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    if (stride * rows > size) return thumbnail;
    thumbnail.Width = width;
    thumbnail.Height = static_cast<int>(rows);
    thumbnail.Pixels.resize(static_cast<size_t>(width) * rows);
    const size_t step = bits / 8;
    for (uint64_t y = 0; y < rows; ++y) {
        // Rows are stored bottom-up unless the height is negative.
        const uint8_t* row = pixels + stride * (height > 0 ? rows - 1 - y : y);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * step;
            thumbnail.Pixels[y * width + x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
    return thumbnail;
}

int ReadThumbnail(Reader& reader, LegacyThumbnail* thumbnail) {
    uint32_t marker = 0;
    if (!reader.U32(&marker)) return QV_E_READ_FILE;
    if (marker == kPixelThumbnail) {
        uint32_t width = 0, height = 0;
        if (!reader.U32(&width) || !reader.U32(&height)) return QV_E_READ_FILE;
        uint64_t bytes = uint64_t(width) * height * 4;
        if (bytes > reader.Remaining() || width > INT_MAX || height > INT_MAX) return QV_E_CORRUPTED;
        if (bytes == 0) return QV_OK;
        std::vector<uint8_t> raw(static_cast<size_t>(bytes));
        if (!reader.Bytes(raw.data(), raw.size())) return QV_E_READ_FILE;
        thumbnail->Width = static_cast<int>(width);
        thumbnail->Height = static_cast<int>(height);
        thumbnail->Pixels.resize(raw.size() / 4);
        for (size_t i = 0; i < thumbnail->Pixels.size(); ++i) thumbnail->Pixels[i] = ReadLittle32(raw.data() + i * 4);
        return QV_OK;
    }
    // The marker was the first field of a bitmap information block.
    if (kBitmapInfoSize - 4 + kBitmapPixelBytes > reader.Remaining()) return QV_E_CORRUPTED;
    std::vector<uint8_t> block(kBitmapInfoSize + kBitmapPixelBytes);
    for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(marker >> (8 * i));
    if (!reader.Bytes(block.data() + 4, block.size() - 4)) return QV_E_READ_FILE;
    *thumbnail = DecodeBitmap(block.data(), block.data() + kBitmapInfoSize, kBitmapPixelBytes);
    return QV_OK;
}

}  // namespace

int ReadLegacyProject(IStream* file, LegacyProject* project) {
    *project = LegacyProject();
    Reader reader(file);

    uint8_t header[kHeaderSize];
    if (!reader.Bytes(header, sizeof header)) return QV_E_CORRUPTED;
    uint32_t version = ReadLittle32(header + 8);
    if ((ReadLittle32(header + 4) & 0xFFFF) != kHeaderSize || version > kNewestVersion) return QV_E_CORRUPTED;
    project->Version = static_cast<int>(version);
    project->PictureCount = static_cast<int>(std::min<uint32_t>(ReadLittle32(header + 16), INT_MAX));

    uint8_t flags[2];
    uint32_t unused = 0;
    std::string unusedLine;
    if (!reader.Bytes(flags, sizeof flags)) return QV_E_READ_FILE;
    project->HasPictures = flags[0] == 0;
    if (!reader.U32(&unused) || !reader.Int(&project->PluginIndex)) return QV_E_READ_FILE;
    if (int result = reader.Line(kLineLimit, &project->PluginId); result != QV_OK) return result;
    if (int result = reader.Line(kLineLimit, &unusedLine); result != QV_OK) return result;
    if (flags[1] != 0) return QV_E_NOT_IMPLEMENTED;

    if (version > 2) {
        if (int result = reader.Line(kLineLimit, &project->AlbumName); result != QV_OK) return result;
    }
    if (!reader.Int(&project->TemplateId)) return QV_E_READ_FILE;
    if (int result = reader.Line(kLineLimit, &project->TemplateName); result != QV_OK) return result;

    uint32_t parameterCount = 0;
    if (!reader.U32(&parameterCount)) return QV_E_READ_FILE;
    if (parameterCount > kMaxParameters) return QV_E_READ_FILE;
    for (uint32_t i = 0; i < parameterCount; ++i) {
        QVParamInfo param;
        int result = ReadParameter(reader, project->Version, &param);
        project->Parameters.push_back(std::move(param));
        if (result != QV_OK) return result;
    }

    if (project->HasPictures) {
        for (int i = 0; i < project->PictureCount; ++i) {
            ProjectPicture picture;
            if (int result = ReadPicture(reader, project->Version, &picture); result != QV_OK) return result;
            project->Pictures.push_back(std::move(picture));
        }
    }

    if (version >= 3) {
        if (int result = ReadThumbnail(reader, &project->Thumbnail); result != QV_OK) return result;
    }
    if (version >= 4) {
        if (int result = FieldLine(reader, &project->AlbumFolder); result != QV_OK) return result;
        if (!project->AlbumFolder.empty()) {
            if (int result = FieldLine(reader, &project->Favorite); result != QV_OK) return result;
        }
    }
    return QV_OK;
}

}  // namespace qv
