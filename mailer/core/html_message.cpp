#include "html_message.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "page_address.h"
#include "paths.h"
#include "text.h"

namespace postrel {

namespace {

constexpr const char* kHelpAddress = "https://www.marbrook.com/postrel/html-mail.html";
// The text/html part says which character set its bytes are in.
constexpr const char* kHtmlParameter = "; charset=\"utf-8\"";

std::optional<std::string> RealPath(const std::string& path) {
    char* real = realpath(path.empty() ? "." : path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string result(real);
    std::free(real);
    return result;
}

struct Picture {
    std::string path;  // the real path of the file
    std::string name;  // its name without folder
    uint64_t size = 0;
};

// The picture a reference names, when it is a regular file inside the folder once every link
// on its way is followed.
std::optional<Picture> PictureInFolder(const std::string& realFolder, std::string_view reference) {
    std::optional<std::string> confined = qv::ConfineToFolder(realFolder, reference);
    if (!confined) return std::nullopt;
    std::optional<std::string> real = RealPath(*confined);
    if (!real || !qv::RelativePath(realFolder, *real)) return std::nullopt;
    struct stat info {};
    if (stat(real->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return Picture{*real, qv::FileName(*confined), static_cast<uint64_t>(info.st_size)};
}

int PictureType(std::string_view name) {
    std::string extension = qv::AsciiToLower(qv::FileExtension(name));
    if (extension == "gif") return kImageGif;
    if (extension == "jpg" || extension == "jpeg" || extension == "jpe") return kImageJpeg;
    return kOctetStream;
}

std::string ContentId(int number) {
    char id[48];
    std::snprintf(id, sizeof id, "marbrook_image_id_%x", static_cast<unsigned>(number));
    return id;
}

constexpr bool EndsUnquotedValue(char c) {
    return c == ' ' || c == '\t' || c == '>' || c == '\n' || c == '\r';
}

}  // namespace

std::string PlainTextFallback() {
    return std::string("Your e-mail client do not support HTML. More info on ") + kHelpAddress + "\r\n\r\n";
}

void EmbedImages(std::string& page, CMIMEMessage::CMIMEPart& root, const std::string& pageFolder) {
    std::optional<std::string> realFolder = RealPath(qv::NormaliseSeparators(pageFolder));
    int count = 0;
    size_t from = 0;
    for (;;) {
        size_t src = qv::AsciiFindNoCase(page, "SRC=", from);
        size_t background = qv::AsciiFindNoCase(page, "BACKGROUND=", from);
        size_t attribute = std::min(src, background);
        if (attribute == std::string::npos) return;
        size_t open = page.find('=', attribute) + 1;
        if (open >= page.size() || page[open] != '"') {
            page.insert(open, 1, '"');
            size_t end = open + 1;
            while (end < page.size() && !EndsUnquotedValue(page[end])) ++end;
            if (end == page.size()) return;
            page.insert(end, 1, '"');
        }
        size_t close = page.find('"', open + 1);
        if (close == std::string::npos) return;
        std::string reference = page.substr(open + 1, close - open - 1);
        std::string id = ContentId(++count);
        page.replace(open + 1, close - open - 1, "cid:" + id);
        from = open + 1 + 4 + id.size();

        std::optional<Picture> picture;
        if (realFolder) {
            // The address as written, else the file a browser shows for it.
            picture = PictureInFolder(*realFolder, reference);
            std::string path = AddressFilePath(reference);
            if (!picture && path != reference) picture = PictureInFolder(*realFolder, path);
        }
        if (!picture) continue;
        root.AddChildPart(PictureType(picture->name), picture->path, 0, id, picture->name, picture->size);
    }
}

std::string EncodeQuotedPrintable(std::string_view text) {
    constexpr size_t kMaximumLine = 76;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t lineLength = 0;
    auto put = [&](std::string_view token) {
        // A soft line break is an '=' at the end of the line, which counts against the limit.
        if (lineLength + token.size() > kMaximumLine - 1) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += token;
        lineLength += token.size();
    };
    auto encoded = [&](unsigned char c) {
        const char token[3] = {'=', kHex[c >> 4], kHex[c & 0xF]};
        put(std::string_view(token, 3));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
            lineLength = 0;
            continue;
        }
        bool lineEndFollows = i + 1 == text.size() || text[i + 1] == '\r' || text[i + 1] == '\n';
        bool plain = (c >= 0x20 && c <= 0x7E && c != '=') || c == '\t';
        if (plain && !((c == ' ' || c == '\t') && lineEndFollows)) {
            put(text.substr(i, 1));
        } else {
            encoded(c);
        }
    }
    return out;
}

std::unique_ptr<CMIMEMessage> BuildHtmlMessage(std::string page, std::string_view toList, std::string_view ccList,
                                               std::string subject, const std::string& pageFolder,
                                               std::string sender, std::optional<MessageDate> date) {
    auto message = std::make_unique<CMIMEMessage>();
    if (date) message->SetDate(*date);
    message->SetSender(std::move(sender));
    message->AddRecipientList(toList, kRecipientTo);
    message->AddRecipientList(ccList, kRecipientCc);
    message->SetSubject(std::move(subject));
    CMIMEMessage::CMIMEPart* root = message->SetRootPart(kMultipartRelated);
    CMIMEMessage::CMIMEPart* alternative = root->AddChildPart(kMultipartAlternative, {}, 0);
    EmbedImages(page, *root, pageFolder);
    alternative->AddChildPart(kTextPlain, PlainTextFallback(), kEncodingByType);
    alternative->AddChildPart(kTextHtml, EncodeQuotedPrintable(page), kEncodingByType, kHtmlParameter);
    message->BuildMessage();
    return message;
}

}  // namespace postrel
