#include "message_file.h"

#include <fstream>
#include <iterator>

#include "html_message.h"
#include "paths.h"
#include "stream.h"

namespace postrel {

namespace {

class StreamSink : public IMessageSink {
public:
    explicit StreamSink(IStream* stream) : stream_(stream) {}
    bool Write(std::string_view bytes) override {
        return Succeeded(stream_->Write(bytes.data(), bytes.size(), nullptr));
    }

private:
    IStream* stream_;
};

}  // namespace

bool ReadPage(const std::string& pageFile, std::string* page) {
    std::ifstream in(pageFile, std::ios::binary);
    if (!in) return false;
    page->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WritePage(const std::string& pageFile, std::string_view page) {
    StreamRef stream(pageFile.empty() ? nullptr : OpenFileStream(pageFile, FileMode::Create));
    if (!stream) return false;
    if (Failed(stream->Write(page.data(), page.size(), nullptr)) || Failed(stream->Commit())) {
        DiscardFileStream(stream.get());
        return false;
    }
    return true;
}

bool WriteMessageFile(const CMailMessage& message, const std::string& path, std::string* error) {
    StreamRef stream(path.empty() ? nullptr : OpenFileStream(path, FileMode::Create));
    if (!stream) {
        if (error) *error = "Could not create the message file " + path;
        return false;
    }
    StreamSink sink(stream.get());
    std::string reason;
    if (!message.WriteMessage(sink, &reason) || Failed(stream->Commit())) {
        DiscardFileStream(stream.get());
        if (error) *error = reason.empty() ? "Could not write the message file " + path : reason;
        return false;
    }
    return true;
}

bool SaveHtmlAsEml(const std::string& pageFile, const std::string& subject, const std::string& outputFile,
                   std::string* error, std::optional<MessageDate> date) {
    std::string page;
    if (!ReadPage(pageFile, &page)) {
        if (error) *error = "Could not read the page " + pageFile;
        return false;
    }
    std::unique_ptr<CMIMEMessage> message =
        BuildHtmlMessage(std::move(page), {}, {}, subject, qv::ParentFolder(pageFile), "default", date);
    return WriteMessageFile(*message, outputFile, error);
}

}  // namespace postrel
