#include "twain.h"

#include <dlfcn.h>
#include <sane/sane.h>
#include <sane/saneopts.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "byte_order.h"
#include "frame_bitmap.h"
#include "text.h"

namespace qv::twain {

namespace {

// The source manager: libsane's entry points, one set for the process.
struct SaneLibrary {
    void* module = nullptr;
    SANE_Status (*init)(SANE_Int*, SANE_Auth_Callback) = nullptr;
    SANE_Status (*getDevices)(const SANE_Device***, SANE_Bool) = nullptr;
    SANE_Status (*open)(SANE_String_Const, SANE_Handle*) = nullptr;
    void (*close)(SANE_Handle) = nullptr;
    const SANE_Option_Descriptor* (*getOptionDescriptor)(SANE_Handle, SANE_Int) = nullptr;
    SANE_Status (*controlOption)(SANE_Handle, SANE_Int, SANE_Action, void*, SANE_Int*) = nullptr;
    SANE_Status (*getParameters)(SANE_Handle, SANE_Parameters*) = nullptr;
    SANE_Status (*start)(SANE_Handle) = nullptr;
    SANE_Status (*read)(SANE_Handle, SANE_Byte*, SANE_Int, SANE_Int*) = nullptr;
    void (*cancel)(SANE_Handle) = nullptr;
    SANE_String_Const (*strstatus)(SANE_Status) = nullptr;
};

SaneLibrary gSane;

template <typename Function>
bool Resolve(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(gSane.module, name));
    return function != nullptr;
}

bool LoadSane() {
    gSane.module = dlopen("libsane.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!gSane.module) return false;
    if (Resolve(gSane.init, "sane_init") && Resolve(gSane.getDevices, "sane_get_devices") && Resolve(gSane.open, "sane_open") &&
        Resolve(gSane.close, "sane_close") && Resolve(gSane.getOptionDescriptor, "sane_get_option_descriptor") &&
        Resolve(gSane.controlOption, "sane_control_option") && Resolve(gSane.getParameters, "sane_get_parameters") &&
        Resolve(gSane.start, "sane_start") && Resolve(gSane.read, "sane_read") && Resolve(gSane.cancel, "sane_cancel") &&
        Resolve(gSane.strstatus, "sane_strstatus"))
        return true;
    dlclose(gSane.module);
    gSane = SaneLibrary{};
    return false;
}

// The settings the scan dialog offers, in its order.
constexpr const char* kOfferedSettings[] = {SANE_NAME_SCAN_SOURCE, SANE_NAME_SCAN_MODE, SANE_NAME_SCAN_RESOLUTION};

// The option number of a named option of the device; -1 when it has none.
int FindOption(SANE_Handle device, const std::string& name) {
    for (int index = 1;; ++index) {
        const SANE_Option_Descriptor* option = gSane.getOptionDescriptor(device, index);
        if (!option) return -1;
        if (option->name && name == option->name) return index;
    }
}

bool Usable(const SANE_Option_Descriptor* option) {
    return SANE_OPTION_IS_ACTIVE(option->cap) && SANE_OPTION_IS_SETTABLE(option->cap) && option->size > 0;
}

int WholeUnits(const SANE_Option_Descriptor* option, SANE_Word word) {
    return option->type == SANE_TYPE_FIXED ? static_cast<int>(SANE_UNFIX(word)) : word;
}

// Whether the device takes its pages from a document feeder, which may hold more of them; a
// flatbed gives one picture a scan.
bool FeederSelected(SANE_Handle device) {
    const int option = FindOption(device, SANE_NAME_SCAN_SOURCE);
    if (option <= 0) return false;
    std::vector<char> value(gSane.getOptionDescriptor(device, option)->size + 1, 0);
    if (gSane.controlOption(device, option, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD) return false;
    const std::string source = value.data();
    return AsciiFindNoCase(source, "feeder") != std::string::npos || AsciiFindNoCase(source, "ADF") != std::string::npos;
}

// How far a picture is, 0 to 100, from the frame being read: a three-pass picture has one
// frame a colour; a device that does not know its line count tells nothing until the end.
int Percent(const SANE_Parameters& p, int frameIndex, size_t frameBytes) {
    const bool threePass = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
    const int passes = threePass ? 3 : 1;
    const int pass = std::min(frameIndex, passes - 1);
    const int64_t expected = p.lines > 0 && p.bytes_per_line > 0 ? int64_t(p.lines) * p.bytes_per_line : 0;
    const int64_t done = expected > 0 ? std::min<int64_t>(100, static_cast<int64_t>(frameBytes) * 100 / expected) : 0;
    return static_cast<int>((pass * 100 + done) / passes);
}

}  // namespace

// What a transfer hands back to the interface thread when it ends.
struct CTwain::TransferEnd {
    bool started = false;  // the device began the scan
    int status = SANE_STATUS_GOOD;
    bool morePending = false;
    std::vector<uint8_t> bitmap;
};

// Reads one picture from the device on a thread of its own. It posts its progress (only the
// latest value is kept) and then its end, and tells the windows after each post; the owner takes
// them on the interface thread. Destroying it stops the reading and joins the thread.
class CTwain::TransferThread {
public:
    TransferThread(SANE_Handle device, CTwain& twain, SourceWindows* windows)
        : device_(device), twain_(twain), windows_(windows), thread_([this] { Run(); }) {}
    ~TransferThread() {
        Cancel();
        thread_.join();
    }

    void Cancel() { cancelled_ = true; }

    // Takes what was posted since the last call, first waiting for a post when wait is set.
    void Take(bool wait, std::optional<int>& progress, std::optional<TransferEnd>& end) {
        std::unique_lock lock(mutex_);
        if (wait) posted_.wait(lock, [this] { return progress_ || end_; });
        progress = std::exchange(progress_, std::nullopt);
        end = std::exchange(end_, std::nullopt);
    }

private:
    void Run() {
        TransferEnd end;
        end.status = gSane.start(device_);
        end.started = end.status == SANE_STATUS_GOOD;
        if (end.started && ReadPicture(end)) end.morePending = FeederSelected(device_);
        Post([&] { end_ = std::move(end); });
    }

    // The frames of one picture into end.bitmap; false with end.status set when that failed.
    bool ReadPicture(TransferEnd& end) {
        FrameBitmap bitmap;
        int lastPercent = -1;
        for (int frameIndex = 0;; ++frameIndex) {
            SANE_Parameters parameters{};
            if ((end.status = gSane.getParameters(device_, &parameters)) != SANE_STATUS_GOOD) return false;
            if (frameIndex == 0 && !bitmap.Begin(parameters)) return Fail(end, SANE_STATUS_NO_MEM);
            std::vector<uint8_t> frame;
            uint8_t buffer[32768];
            for (;;) {
                SANE_Int length = 0;
                const SANE_Status status = gSane.read(device_, buffer, sizeof buffer, &length);
                if (status == SANE_STATUS_EOF) break;
                if (status != SANE_STATUS_GOOD) return Fail(end, status);
                // A stop is taken once the device has handed over data: a backend may stop its
                // reader thread at any instruction, and one stopped while still setting itself up
                // (inside malloc) leaves the allocator locked for the whole process.
                if (cancelled_) return Fail(end, SANE_STATUS_CANCELLED);
                frame.insert(frame.end(), buffer, buffer + length);
                if (frame.size() > (size_t(1) << 30)) return Fail(end, SANE_STATUS_NO_MEM);
                const int percent = Percent(parameters, frameIndex, frame.size());
                if (percent != lastPercent) Post([&] { progress_ = lastPercent = percent; });
            }
            if (!bitmap.AddFrame(parameters, frame)) return Fail(end, SANE_STATUS_NO_MEM);
            if (parameters.last_frame) break;
            if (cancelled_) return Fail(end, SANE_STATUS_CANCELLED);
            if ((end.status = gSane.start(device_)) != SANE_STATUS_GOOD) return false;
        }
        end.bitmap = bitmap.Finish();
        end.status = SANE_STATUS_GOOD;
        return true;
    }

    static bool Fail(TransferEnd& end, SANE_Status status) {
        end.status = status;
        return false;
    }

    template <typename Change>
    void Post(Change change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        posted_.notify_one();
        if (windows_) windows_->TransferEventsPosted(twain_);
    }

    const SANE_Handle device_;
    CTwain& twain_;
    SourceWindows* const windows_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable posted_;
    std::optional<int> progress_;      // guarded by mutex_
    std::optional<TransferEnd> end_;   // guarded by mutex_
    std::thread thread_;               // last: it starts once the members above exist
};

CTwain::CTwain() = default;

CTwain::~CTwain() { DropToState(1); }

void CTwain::SetState(int state) {
    if (state == state_) return;
    state_ = state;
    OnStateChange(state);
}

bool CTwain::Keep(int status) {
    status_ = status;
    return status == SANE_STATUS_GOOD;
}

bool CTwain::LastTransferStopped() const { return status_ == SANE_STATUS_CANCELLED; }

std::string CTwain::LastStatusText() const {
    if (!gSane.strstatus) return "The scanner library is not installed.";
    return gSane.strstatus(static_cast<SANE_Status>(status_));
}

bool CTwain::LoadSourceManager() {
    if (state_ > 1) return true;
    if (!gSane.module && !LoadSane()) return false;
    SetState(2);
    return true;
}

void CTwain::UnloadSourceManager() {
    // The library stays loaded for the process, like SANE's own state.
    if (state_ == 2) SetState(1);
}

bool CTwain::OpenSourceManager() {
    if (!LoadSourceManager()) return false;
    if (state_ >= 3) return true;
    // SANE is initialised once for the process and stays so: its backends keep their devices
    // until the process ends, and the device list is probed afresh on every request.
    static const SANE_Status initialised = [] {
        SANE_Int version = 0;
        return gSane.init(&version, nullptr);
    }();
    if (!Keep(initialised)) return false;
    SetState(3);
    return true;
}

void CTwain::CloseSourceManager() {
    CloseSource();
    if (state_ == 3) SetState(2);
}

std::vector<SourceIdentity> CTwain::Sources() {
    std::vector<SourceIdentity> sources;
    if (state_ < 3) return sources;
    const SANE_Device** devices = nullptr;
    if (!Keep(gSane.getDevices(&devices, SANE_TRUE)) || !devices) return sources;
    for (const SANE_Device** device = devices; *device; ++device) {
        auto text = [](const char* value) { return std::string(value ? value : ""); };
        sources.push_back({text((*device)->name), text((*device)->vendor), text((*device)->model), text((*device)->type)});
    }
    return sources;
}

bool CTwain::OpenSource() {
    if (state_ != 3) return state_ > 3;
    if (source_.name.empty()) {
        std::vector<SourceIdentity> sources = Sources();
        if (sources.empty()) return false;
        source_ = sources.front();
    }
    SANE_Handle device = nullptr;
    if (!Keep(gSane.open(source_.name.c_str(), &device))) return false;
    handle_ = device;
    morePending_ = false;
    SetState(4);
    return true;
}

void CTwain::CloseSource() {
    if (state_ == 5) DisableSource();
    if (state_ == 4) {
        gSane.close(handle_);
        handle_ = nullptr;
        SetState(3);
    }
}

bool CTwain::SetCapability(int capability, int itemType, int value) {
    if (state_ != 4) {
        OnTwainError(TwainError::WrongState);
        return false;
    }
    return capability == kCapTransferMechanism && itemType == kItemUint16 && value == 0;
}

bool CTwain::EnableSource() {
    if (state_ != 4) return state_ > 4;
    if (!SetCapability(kCapTransferMechanism, kItemUint16, 0)) return false;
    SetState(5);
    return true;
}

void CTwain::DisableSource() {
    if (state_ == 5) SetState(4);
}

void CTwain::EndTransfer() {
    if (state_ != 7) return;
    if (transfer_) {
        // Ended before its thread did: the picture is given up, and so are the pages after it.
        transfer_.reset();
        morePending_ = false;
        status_ = SANE_STATUS_CANCELLED;
    }
    gSane.cancel(handle_);
    SetState(morePending_ ? 6 : 5);
}

void CTwain::ResetTransfers() {
    EndTransfer();
    if (state_ == 6) {
        morePending_ = false;
        SetState(5);
    }
}

bool CTwain::DropToState(int target) {
    while (state_ > target) {
        const int before = state_;
        switch (state_) {
        case 7: EndTransfer(); break;
        case 6: ResetTransfers(); break;
        case 5: DisableSource(); break;
        case 4: CloseSource(); break;
        case 3: CloseSourceManager(); break;
        case 2: UnloadSourceManager(); break;
        }
        if (state_ == before) return false;
    }
    return true;
}

bool CTwain::ProcessEvent(SourceEvent event) {
    if (state_ < 5) return false;
    if (event == SourceEvent::TransferReady) {
        if (state_ != 5) return true;
        SetState(6);
        TransferImages();
    } else {
        if (state_ > 5) DropToState(5);
        OnCloseRequest();
    }
    return true;
}

void CTwain::TransferImages() {
    if (state_ == 6) DoNativeTransfer();
}

void CTwain::DoNativeTransfer() {
    SetState(7);
    transfer_ = std::make_unique<TransferThread>(handle_, *this, windows_);
}

void CTwain::DeliverTransferEvents() { RunTransferEvents(false); }

void CTwain::WaitForTransfers() {
    while (transfer_) RunTransferEvents(true);
}

void CTwain::CancelTransfers() {
    if (transfer_) transfer_->Cancel();
    else ResetTransfers();
}

void CTwain::RunTransferEvents(bool wait) {
    if (!transfer_) return;
    std::optional<int> progress;
    std::optional<TransferEnd> end;
    transfer_->Take(wait, progress, end);
    if (progress && windows_) windows_->OnTransferProgress(*progress);
    if (end) FinishTransfer(*end);
}

void CTwain::FinishTransfer(TransferEnd& end) {
    transfer_.reset();
    status_ = end.status;
    if (!end.started) {
        // An empty feeder ends the transfers; any other failure resets them.
        gSane.cancel(handle_);
        morePending_ = false;
        SetState(5);
    } else {
        morePending_ = end.status == SANE_STATUS_GOOD && end.morePending;
        EndTransfer();
        if (end.status == SANE_STATUS_GOOD) OnNativeImage(std::move(end.bitmap));
    }
    if (state_ == 6) DoNativeTransfer();
    else if (windows_) windows_->OnTransfersEnded();
}

std::vector<SourceSetting> CTwain::Settings() {
    std::vector<SourceSetting> settings;
    if (state_ < 4 || state_ > 5) return settings;
    for (const char* name : kOfferedSettings) {
        const int index = FindOption(handle_, name);
        if (index < 0) continue;
        const SANE_Option_Descriptor* option = gSane.getOptionDescriptor(handle_, index);
        if (!Usable(option)) continue;
        SourceSetting setting;
        setting.name = name;
        setting.title = option->title ? option->title : name;
        if (option->type == SANE_TYPE_STRING && option->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
            for (const SANE_String_Const* choice = option->constraint.string_list; *choice; ++choice)
                setting.choices.push_back(*choice);
            std::vector<char> value(option->size + 1, 0);
            if (gSane.controlOption(handle_, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
                continue;
            setting.value = value.data();
        } else if ((option->type == SANE_TYPE_INT || option->type == SANE_TYPE_FIXED) &&
                   option->size == sizeof(SANE_Word)) {
            SANE_Word value = 0;
            if (gSane.controlOption(handle_, index, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD) continue;
            setting.value = std::to_string(WholeUnits(option, value));
            if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
                setting.kind = SourceSetting::Kind::Choice;
                for (int i = 1; i <= option->constraint.word_list[0]; ++i)
                    setting.choices.push_back(std::to_string(WholeUnits(option, option->constraint.word_list[i])));
            } else {
                setting.kind = SourceSetting::Kind::Number;
                setting.minimum = option->constraint_type == SANE_CONSTRAINT_RANGE ? WholeUnits(option, option->constraint.range->min) : 1;
                setting.maximum = option->constraint_type == SANE_CONSTRAINT_RANGE ? WholeUnits(option, option->constraint.range->max) : 10000;
            }
        } else {
            continue;
        }
        settings.push_back(std::move(setting));
    }
    return settings;
}

bool CTwain::ChangeSetting(const std::string& name, const std::string& value) {
    if (state_ < 4 || state_ > 5) return false;
    const int index = FindOption(handle_, name);
    if (index < 0) return false;
    const SANE_Option_Descriptor* option = gSane.getOptionDescriptor(handle_, index);
    if (!Usable(option)) return false;
    if (option->type == SANE_TYPE_STRING) {
        std::vector<char> text(std::max<size_t>(option->size, value.size() + 1), 0);
        if (value.size() + 1 > static_cast<size_t>(option->size)) return false;
        std::copy(value.begin(), value.end(), text.begin());
        return Keep(gSane.controlOption(handle_, index, SANE_ACTION_SET_VALUE, text.data(), nullptr));
    }
    if ((option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED && option->type != SANE_TYPE_BOOL) ||
        option->size != sizeof(SANE_Word))
        return false;
    const int number = AtoI(value);
    SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(number) : number;
    return Keep(gSane.controlOption(handle_, index, SANE_ACTION_SET_VALUE, &word, nullptr));
}

bool CTwain::SelectSource() {
    const int before = state_;
    if (!OpenSourceManager()) {
        OnTwainError(TwainError::SourceManager);
        DropToState(before);
        return false;
    }
    const std::vector<SourceIdentity> sources = Sources();
    std::string chosen;
    if (!sources.empty()) {
        if (windows_) chosen = windows_->SelectSource(sources, source_.name.empty() ? sources.front().name : source_.name);
        else chosen = source_.name.empty() ? sources.front().name : source_.name;
    }
    const auto found = std::find_if(sources.begin(), sources.end(), [&](const SourceIdentity& s) { return s.name == chosen; });
    if (found != sources.end() && state_ < 4) source_ = *found;
    DropToState(before);
    return found != sources.end();
}

bool CTwain::Acquire() {
    const int before = state_;
    if (state_ < 3 && !OpenSourceManager()) {
        OnTwainError(TwainError::SourceManager);
        DropToState(before);
        return false;
    }
    if (!OpenSource() || !NegotiateCapabilities()) {
        OnTwainError(TwainError::Source);
        DropToState(before);
        return false;
    }
    if (!EnableSource()) {
        OnTwainError(TwainError::Enabling);
        DropToState(before);
        return false;
    }
    if (showUi_ && windows_) {
        windows_->RunSourceDialog(*this);
    } else {
        ProcessEvent(SourceEvent::TransferReady);
        WaitForTransfers();
        if (state_ > 4) ProcessEvent(SourceEvent::CloseRequest);
    }
    // A dialog that closed without telling its source still ends the acquisition.
    DropToState(before);
    return true;
}

bool WriteBitmapFile(const std::vector<uint8_t>& bitmap, int fd) {
    if (bitmap.size() < 40) return false;
    const uint8_t* h = bitmap.data();
    const uint32_t headerSize = ReadLittle32(h);
    const int64_t width = static_cast<int32_t>(ReadLittle32(h + 4));
    const int64_t height = static_cast<int32_t>(ReadLittle32(h + 8));
    const uint32_t bitCount = ReadLittle16(h + 14);
    const uint32_t usedColours = ReadLittle32(h + 32);
    if (headerSize < 40 || headerSize > bitmap.size() || width < 0 || bitCount == 0 || bitCount > 32) return false;
    const uint64_t colours = usedColours != 0 ? usedColours : bitCount <= 8 ? (uint64_t(1) << bitCount) : 0;
    uint64_t imageSize = ReadLittle32(h + 20);
    if (imageSize == 0) imageSize = static_cast<uint64_t>(height < 0 ? -height : height) * ((bitCount * width + 31) / 32) * 4;
    const uint64_t pixelOffset = 14 + headerSize + 4 * colours;
    const uint64_t body = headerSize + 4 * colours + imageSize;
    if (body > bitmap.size() || pixelOffset + imageSize > 0xFFFFFFFFu) return false;
    uint8_t fileHeader[14] = {'B', 'M'};
    WriteLittle32(fileHeader + 2, static_cast<uint32_t>(pixelOffset + imageSize));
    WriteLittle32(fileHeader + 10, static_cast<uint32_t>(pixelOffset));
    auto writeAll = [fd](const uint8_t* data, uint64_t size) {
        while (size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written <= 0) return false;
            data += written;
            size -= static_cast<uint64_t>(written);
        }
        return true;
    };
    return writeAll(fileHeader, sizeof fileHeader) && writeAll(bitmap.data(), body);
}

}  // namespace qv::twain
