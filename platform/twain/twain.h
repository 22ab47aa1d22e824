// Scanners and cameras: the stand-in for the TWAIN source manager, over SANE.
//
// CTwain walks the TWAIN states as a TWAIN application does (1 source manager not loaded, 2
// loaded, 3 open, 4 source open, 5 source enabled, 6 transfer ready, 7 transferring) and hands
// every picture to OnNativeImage as a packed device-independent bitmap. The source manager is
// libsane.so.1, loaded at run time, so the program runs where SANE is not installed: the
// commands then fail quietly. A source is a SANE device; its settings are the SANE options the
// scan dialog offers (mode, resolution, document source).
//
// Decisions of this layer:
// - The windows of the source manager and of the source (source selection, the scan dialog with
//   its Scan and Close buttons) come from a SourceWindows object the caller gives; without one,
//   selection takes the default source and the source scans without its dialog.
// - Pictures are transferred natively only: grey and line-art frames become 8-bit and 1-bit
//   bitmaps with a colour table, colour frames (one- or three-pass) 24-bit ones, 16-bit samples
//   are cut to 8 bits. A device with a document feeder keeps transfers pending until it reports
//   that the feeder is empty.
// - A failed transfer resets the pending transfers, so the transfer loop always ends.
// - A slow device must not hold up the program's windows: each transfer reads the device on a
//   transferring thread of its own, which posts its progress and its picture; the program runs
//   them with DeliverTransferEvents on its interface thread. The state walk, the settings and
//   every call of this class stay on that one thread, and no other call reaches the device while
//   a transfer is under way (states 6 and 7 refuse them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv::twain {

// A source as the source manager lists it.
struct SourceIdentity {
    std::string name;          // the SANE device name: what OpenSource opens
    std::string manufacturer;  // vendor
    std::string productName;   // model
    std::string productFamily; // kind ("virtual device", "flatbed scanner", ...)
};

// One setting of the open source as its dialog shows it.
struct SourceSetting {
    enum class Kind { Choice, Number };
    std::string name;   // SANE option name ("mode", "resolution", "source")
    std::string title;  // as the device words it
    Kind kind = Kind::Choice;
    std::vector<std::string> choices;  // Choice: the texts offered
    int minimum = 0, maximum = 0;       // Number: the range (whole units)
    std::string value;                  // the current value as text
};

// The events a source reports (TWAIN's MSG_XFERREADY and MSG_CLOSEDSREQ).
enum class SourceEvent { TransferReady = 0x101, CloseRequest = 0x102 };

// The TWAIN error codes of OnTwainError.
enum class TwainError { SourceManager = 0, Source = 1, Enabling = 2, WrongState = 3 };

// TWAIN capability and item-type numbers the callers set.
inline constexpr int kCapTransferMechanism = 259;  // ICAP_XFERMECH
inline constexpr int kItemUint16 = 4;              // TWTY_UINT16

class CTwain;

// The windows of the source manager and the sources, supplied by the program.
class SourceWindows {
public:
    virtual ~SourceWindows() = default;
    // The source manager's selection dialog: the chosen source's name, "" when cancelled.
    virtual std::string SelectSource(const std::vector<SourceIdentity>& sources, const std::string& current) = 0;
    // The enabled source's dialog, run modally until it closes: it tells the source's events to
    // twain.ProcessEvent (TransferReady when the user asks for a scan, CloseRequest when the
    // dialog closes) and may change settings with ChangeSetting.
    virtual void RunSourceDialog(CTwain& twain) = 0;
    // Called on the transferring thread after it posted progress or a picture: the program has
    // twain.DeliverTransferEvents() run on its interface thread. It must touch no window.
    virtual void TransferEventsPosted(CTwain& twain) { (void)twain; }
    // From DeliverTransferEvents: how far the transfer under way is, 0 to 100.
    virtual void OnTransferProgress(int percent) { (void)percent; }
    // From DeliverTransferEvents: the transfers the last TransferReady started have ended.
    virtual void OnTransfersEnded() {}
};

class CTwain {
public:
    CTwain();
    virtual ~CTwain();
    CTwain(const CTwain&) = delete;
    CTwain& operator=(const CTwain&) = delete;

    int State() const { return state_; }
    void SetSourceWindows(SourceWindows* windows) { windows_ = windows; }
    // Whether the source shows its dialog on EnableSource (TWAIN's ShowUI; initially true).
    void SetShowUi(bool show) { showUi_ = show; }

    bool LoadSourceManager();
    void UnloadSourceManager();
    bool OpenSourceManager();
    void CloseSourceManager();
    bool OpenSource();
    void CloseSource();
    bool EnableSource();
    void DisableSource();
    void EndTransfer();
    void ResetTransfers();
    bool DropToState(int target);
    // Only in state 4; only the native transfer mechanism (value 0) is accepted.
    bool SetCapability(int capability, int itemType, int value);
    // Routes an event of the enabled source; true when the source was enabled to take it.
    // TransferReady starts the transfers and returns while they run.
    bool ProcessEvent(SourceEvent event);
    // Runs the progress and the pictures the transferring thread has posted, and starts the next
    // pending transfer; on the interface thread.
    void DeliverTransferEvents();
    // Blocks until the transfers under way have ended, running their events meanwhile.
    void WaitForTransfers();
    // Asks the transfer under way to stop: it ends with the status "cancelled" and no further
    // page is taken; between two pages, the pending ones are dropped.
    void CancelTransfers();
    bool Transferring() const { return state_ >= 6; }

    // Every source the source manager knows (state 3 or more), in its order.
    std::vector<SourceIdentity> Sources();
    // The source OpenSource opens: the one last selected, else the first listed.
    const SourceIdentity& CurrentSource() const { return source_; }
    // The open source's settings (state 4 or 5); empty otherwise.
    std::vector<SourceSetting> Settings();
    // Sets one setting of the open source from its text; false when the source refuses it.
    bool ChangeSetting(const std::string& name, const std::string& value);
    // The last SANE status (0 good) and its text.
    int LastStatus() const { return status_; }
    // Whether the last transfer ended because it was asked to stop.
    bool LastTransferStopped() const;
    std::string LastStatusText() const;

    // Lets the user pick a source through the source manager's dialog; true when one was picked.
    bool SelectSource();
    // Opens and enables the source and runs it until it closes; false when that failed. Without
    // the source's dialog it waits for the transfers.
    bool Acquire();

protected:
    virtual bool NegotiateCapabilities() { return true; }
    // Starts the pending transfers (state 6); each ends in DeliverTransferEvents.
    virtual void TransferImages();
    // Starts one native transfer on the transferring thread (state 7).
    virtual void DoNativeTransfer();
    virtual void OnCloseRequest() { CloseSource(); }
    // A picture: a packed bitmap (the 40-byte BITMAPINFOHEADER, the colour table, the rows
    // bottom-up, each padded to 4 bytes).
    virtual void OnNativeImage(std::vector<uint8_t> bitmap) { (void)bitmap; }
    virtual void OnStateChange(int state) { (void)state; }
    virtual void OnTwainError(TwainError error) { (void)error; }

private:
    class TransferThread;
    struct TransferEnd;

    void SetState(int state);
    bool Keep(int status);
    // Runs what the transferring thread posted, first waiting for it when wait is set.
    void RunTransferEvents(bool wait);
    void FinishTransfer(TransferEnd& end);

    std::unique_ptr<TransferThread> transfer_;  // the thread of the transfer under way
    int state_ = 1;
    bool showUi_ = true;
    bool morePending_ = false;
    int status_ = 0;
    void* handle_ = nullptr;  // the open SANE device
    SourceIdentity source_;
    SourceWindows* windows_ = nullptr;
};

// Writes a packed bitmap as a BMP file to the open descriptor: the 14-byte file header, then the
// bitmap's header, colour table and pixels. The colour count is the header's used-colours value
// or, when 0, 2^bits for up to 8 bits and none above; an image size of 0 is computed from the
// width, height and bits. False when the bitmap is shorter than its header says or a write fails.
bool WriteBitmapFile(const std::vector<uint8_t>& bitmap, int fd);

}  // namespace qv::twain
