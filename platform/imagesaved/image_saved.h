// The message by which the retoucher tells the wizard that it saved a picture, so that the wizard
// reloads its preview. The wizard listens on a local socket named after its process id in the
// user's private runtime folder; the retoucher, handed that id on its command line, connects after
// every save, sends one line and waits until the wizard has handled the message and acknowledged
// it, or until the time-out passes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace qv {

// Where the process with this id listens; "" when the user has no runtime folder.
std::string ImageSavedSocketPath(int64_t processId);

// Sends the message and waits for its acknowledgement; false when nobody listens under that id
// or no acknowledgement came within the time-out.
bool SendImageSaved(int64_t receiverProcessId, int timeoutMs = 3000);

// The receiving side: listens for this process while it exists and runs the handler on the
// thread that made it (its event loop must run), acknowledging each message once the handler
// returned.
class ImageSavedListener {
public:
    explicit ImageSavedListener(std::function<void()> onImageSaved);
    ~ImageSavedListener();
    ImageSavedListener(const ImageSavedListener&) = delete;
    ImageSavedListener& operator=(const ImageSavedListener&) = delete;

    // False when the socket cannot be made.
    bool Listen();

private:
    std::function<void()> onImageSaved_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace qv
