#include <gtest/gtest.h>

#include <QImage>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include <sane/sane.h>

#include "byte_order.h"
#include "frame_bitmap.h"
#include "sane_test_backend.h"
#include "test_support.h"
#include "twain.h"

using qv::twain::CTwain;
using qv::twain::SourceEvent;
using qv::twain::SourceIdentity;
using qv::twain::TwainError;

namespace {

// Runs a step that waits on the transferring thread; a step stuck for minutes ends the test
// program with a message saying which one, instead of hanging until the run's time-out.
void RunOrAbortWhenStuck(const char* step, const std::function<void()>& run) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, std::chrono::minutes(2), [&] { return done; })) return;
        std::fprintf(stderr, "Stuck for two minutes in: %s\n", step);
        std::abort();
    });
    run();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}

void WaitForTransfers(CTwain& twain) {
    RunOrAbortWhenStuck("waiting for the transfers", [&] { twain.WaitForTransfers(); });
}

// Keeps what the source hands over and the errors and states it went through.
class RecordingTwain : public CTwain {
public:
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<TwainError> errors;
    std::vector<int> states;
    bool cancelAfterPicture = false;

protected:
    void OnNativeImage(std::vector<uint8_t> bitmap) override {
        pictures.push_back(std::move(bitmap));
        if (cancelAfterPicture) CancelTransfers();
    }
    void OnTwainError(TwainError error) override { errors.push_back(error); }
    void OnStateChange(int state) override { states.push_back(state); }
};

// Answers the selection dialog with a fixed name and runs the scan dialog as a script: the
// settings to change, then a number of scans, each waited for, then closing. It keeps the
// progress it is shown and can stop a scan at its first progress.
class ScriptedWindows : public qv::twain::SourceWindows {
public:
    std::string answer;
    std::vector<std::pair<std::string, std::string>> settings;
    int scans = 1;
    bool closes = true;
    bool cancelAtFirstProgress = false;
    std::vector<SourceIdentity> offered;
    std::string offeredCurrent;
    std::vector<qv::twain::SourceSetting> shown;
    std::vector<int> progress;
    int ended = 0;
    CTwain* scanning = nullptr;

    void OnTransferProgress(int percent) override {
        if (cancelAtFirstProgress && progress.empty()) scanning->CancelTransfers();
        progress.push_back(percent);
    }
    void OnTransfersEnded() override { ++ended; }

    std::string SelectSource(const std::vector<SourceIdentity>& sources, const std::string& current) override {
        offered = sources;
        offeredCurrent = current;
        return answer;
    }
    void RunSourceDialog(CTwain& twain) override {
        for (const auto& [name, value] : settings) EXPECT_TRUE(twain.ChangeSetting(name, value)) << name;
        shown = twain.Settings();
        scanning = &twain;
        for (int i = 0; i < scans; ++i) {
            twain.ProcessEvent(SourceEvent::TransferReady);
            WaitForTransfers(twain);
        }
        if (closes) twain.ProcessEvent(SourceEvent::CloseRequest);
    }
};

struct BitmapHeader {
    int width, height, bitCount, colours;
};

BitmapHeader HeaderOf(const std::vector<uint8_t>& bitmap) {
    return {static_cast<int32_t>(qv::ReadLittle32(bitmap.data() + 4)), static_cast<int32_t>(qv::ReadLittle32(bitmap.data() + 8)),
            qv::ReadLittle16(bitmap.data() + 14), static_cast<int>(qv::ReadLittle32(bitmap.data() + 32))};
}

// The picture as a BMP file read back by Qt.
QImage AsImage(const std::vector<uint8_t>& bitmap, const qvtest::TempFolder& folder) {
    const std::string path = folder / "picture.bmp";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_TRUE(qv::twain::WriteBitmapFile(bitmap, fd));
    close(fd);
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// The test backend keeps each device's settings for the process: every test starts both from
// the same ones.
class TwainTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* device : {"test:1", "test:0"}) {
            RecordingTwain twain;
            ScriptedWindows choose;
            choose.answer = device;
            twain.SetSourceWindows(&choose);
            ASSERT_TRUE(twain.SelectSource());
            ASSERT_TRUE(twain.OpenSourceManager());
            ASSERT_TRUE(twain.OpenSource()) << twain.LastStatusText();
            for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
                     {"source", "Flatbed"}, {"mode", "Gray"}, {"depth", "8"}, {"resolution", "25"}, {"test-picture", "Solid black"},
                     {"read-limit", "0"}, {"read-delay", "0"}})
                ASSERT_TRUE(twain.ChangeSetting(name, value)) << name;
            twain.DropToState(1);
        }
    }

    qvtest::SaneTestBackend backend_;
    qvtest::TempFolder folder_;
    ScriptedWindows windows_;
};

TEST_F(TwainTest, ListsTheBackendsDevicesAndSelectsOne) {
    RecordingTwain twain;
    twain.SetSourceWindows(&windows_);
    windows_.answer = "test:1";
    EXPECT_TRUE(twain.SelectSource());
    ASSERT_EQ(windows_.offered.size(), 2u);
    EXPECT_EQ(windows_.offered[0].name, "test:0");
    EXPECT_EQ(windows_.offered[1].name, "test:1");
    EXPECT_EQ(windows_.offered[0].manufacturer, "Noname");
    EXPECT_EQ(windows_.offeredCurrent, "test:0");
    EXPECT_EQ(twain.CurrentSource().name, "test:1");
    // Selection returns to the state it found.
    EXPECT_EQ(twain.State(), 1);

    windows_.answer.clear();
    EXPECT_FALSE(twain.SelectSource()) << "a cancelled selection";
    EXPECT_EQ(windows_.offeredCurrent, "test:1");
    EXPECT_EQ(twain.CurrentSource().name, "test:1");
}

TEST_F(TwainTest, AcquiresWithoutTheDialogAndWalksTheStatesBack) {
    RecordingTwain twain;
    twain.SetShowUi(false);
    ASSERT_TRUE(twain.Acquire()) << twain.LastStatusText();
    ASSERT_EQ(twain.pictures.size(), 1u);
    const BitmapHeader header = HeaderOf(twain.pictures[0]);
    EXPECT_GT(header.width, 10);
    EXPECT_GT(header.height, 10);
    EXPECT_EQ(header.bitCount, 8);
    EXPECT_EQ(twain.State(), 1);
    EXPECT_EQ(twain.states, (std::vector<int>{2, 3, 4, 5, 6, 7, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(twain.errors.empty());
}

// The test pictures of every mode through the scan dialog, read back from the BMP file.
TEST_F(TwainTest, EveryModeBecomesTheBitmapOfItsDepth) {
    struct Case {
        const char* mode;
        const char* picture;
        bool threePass;
        int depth;
        QRgb pixel;
    };
    const Case cases[] = {
        {"Gray", "Solid white", false, 8, qRgb(255, 255, 255)},
        {"Gray", "Solid black", false, 8, qRgb(0, 0, 0)},
        {"Color", "Solid white", false, 8, qRgb(255, 255, 255)},
        {"Color", "Solid black", true, 8, qRgb(0, 0, 0)},
        {"Color", "Solid white", true, 8, qRgb(255, 255, 255)},
        {"Gray", "Solid black", false, 1, qRgb(0, 0, 0)},
        {"Gray", "Solid white", false, 1, qRgb(255, 255, 255)},
        {"Gray", "Solid white", false, 16, qRgb(255, 255, 255)},
        {"Color", "Solid white", false, 16, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.picture + " " + std::to_string(c.depth) + (c.threePass ? " three-pass" : ""));
        RecordingTwain twain;
        twain.SetSourceWindows(&windows_);
        windows_.settings = {{"mode", c.mode}, {"test-picture", c.picture}, {"depth", std::to_string(c.depth)}};
        ASSERT_TRUE(twain.OpenSourceManager());
        ASSERT_TRUE(twain.OpenSource());
        ASSERT_TRUE(twain.ChangeSetting("mode", c.mode));
        if (c.mode == std::string("Color")) {
            ASSERT_TRUE(twain.ChangeSetting("three-pass", c.threePass ? "1" : "0"));
        }
        ASSERT_TRUE(twain.Acquire());
        ASSERT_EQ(twain.pictures.size(), 1u);
        const BitmapHeader header = HeaderOf(twain.pictures[0]);
        EXPECT_EQ(header.bitCount, c.depth == 1 ? 1 : c.mode == std::string("Color") ? 24 : 8);
        const QImage image = AsImage(twain.pictures[0], folder_);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), header.width);
        EXPECT_EQ(image.height(), header.height);
        EXPECT_EQ(image.pixel(0, 0), c.pixel);
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), c.pixel);
    }
}

TEST_F(TwainTest, TheDialogOffersTheSourcesSettings) {
    RecordingTwain twain;
    twain.SetSourceWindows(&windows_);
    windows_.scans = 0;
    ASSERT_TRUE(twain.Acquire());
    std::vector<std::string> names;
    for (const auto& setting : windows_.shown) names.push_back(setting.name);
    EXPECT_EQ(names, (std::vector<std::string>{"source", "mode", "resolution"}));
    EXPECT_EQ(windows_.shown[1].value, "Gray");
    EXPECT_NE(std::find(windows_.shown[1].choices.begin(), windows_.shown[1].choices.end(), "Color"),
              windows_.shown[1].choices.end());
    EXPECT_EQ(windows_.shown[2].value, "25");
    EXPECT_TRUE(twain.pictures.empty());
}

TEST_F(TwainTest, ScansInOneSessionArriveInOrderAndClosingEndsIt) {
    RecordingTwain twain;
    twain.SetSourceWindows(&windows_);
    windows_.scans = 3;
    // Each scan at another resolution, so the pictures tell their order.
    class Growing : public ScriptedWindows {
    public:
        void RunSourceDialog(CTwain& twain) override {
            for (int dpi : {25, 50, 75}) {
                EXPECT_TRUE(twain.ChangeSetting("resolution", std::to_string(dpi)));
                twain.ProcessEvent(SourceEvent::TransferReady);
                WaitForTransfers(twain);
                EXPECT_EQ(twain.State(), 5);
            }
            twain.ProcessEvent(SourceEvent::CloseRequest);
            EXPECT_EQ(twain.State(), 3) << "the close request closes the source";
        }
    } growing;
    twain.SetSourceWindows(&growing);
    ASSERT_TRUE(twain.Acquire());
    ASSERT_EQ(twain.pictures.size(), 3u);
    EXPECT_LT(HeaderOf(twain.pictures[0]).width, HeaderOf(twain.pictures[1]).width);
    EXPECT_LT(HeaderOf(twain.pictures[1]).width, HeaderOf(twain.pictures[2]).width);
    EXPECT_EQ(twain.State(), 1);
}

TEST_F(TwainTest, AFeederGivesPagesUntilItIsEmpty) {
    RecordingTwain twain;
    twain.SetSourceWindows(&windows_);
    windows_.settings = {{"source", "Automatic Document Feeder"}};
    ASSERT_TRUE(twain.Acquire());
    EXPECT_EQ(twain.pictures.size(), 10u) << "the test backend's feeder holds ten pages";
    EXPECT_EQ(twain.State(), 1);
}

TEST_F(TwainTest, CancellingBetweenFeederPagesTakesNoFurtherPage) {
    RecordingTwain twain;
    twain.cancelAfterPicture = true;
    twain.SetSourceWindows(&windows_);
    windows_.settings = {{"source", "Automatic Document Feeder"}};
    ASSERT_TRUE(twain.Acquire());
    EXPECT_EQ(twain.pictures.size(), 1u);
    EXPECT_EQ(windows_.ended, 1);
    EXPECT_EQ(twain.State(), 1);
}

// The device hands its bytes over slowly: a larger page in small reads, with the backend pausing
// before each of its buffers (some eight for this page).
const std::vector<std::pair<std::string, std::string>> kSlowReads = {
    {"resolution", "200"}, {"read-limit", "1"}, {"read-limit-size", "4096"}, {"read-delay", "1"}, {"read-delay-duration", "50000"}};

TEST_F(TwainTest, ATransferRunsWhileTheCallerGoesOnAndReportsItsProgress) {
    RecordingTwain twain;
    twain.SetSourceWindows(&windows_);
    ASSERT_TRUE(twain.OpenSourceManager());
    ASSERT_TRUE(twain.OpenSource());
    for (const auto& [name, value] : kSlowReads) ASSERT_TRUE(twain.ChangeSetting(name, value)) << name;
    ASSERT_TRUE(twain.EnableSource());
    ASSERT_TRUE(twain.ProcessEvent(SourceEvent::TransferReady));
    // Back before the picture: the device is still being read on the transferring thread.
    EXPECT_EQ(twain.State(), 7);
    EXPECT_TRUE(twain.Transferring());
    EXPECT_TRUE(twain.pictures.empty());
    EXPECT_TRUE(twain.Settings().empty()) << "no other call reaches the device meanwhile";
    EXPECT_FALSE(twain.ChangeSetting("mode", "Color"));
    WaitForTransfers(twain);
    ASSERT_EQ(twain.pictures.size(), 1u);
    EXPECT_FALSE(twain.LastTransferStopped());
    EXPECT_EQ(twain.State(), 5);
    EXPECT_EQ(windows_.ended, 1);
    ASSERT_GE(windows_.progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(windows_.progress.begin(), windows_.progress.end()));
    EXPECT_EQ(windows_.progress.back(), 100);
}

TEST_F(TwainTest, AStoppedScanGivesNoPictureAndSaysSo) {
    RecordingTwain twain;
    twain.SetSourceWindows(&windows_);
    windows_.settings = kSlowReads;
    windows_.cancelAtFirstProgress = true;
    windows_.closes = false;
    ASSERT_TRUE(twain.Acquire());
    EXPECT_TRUE(twain.pictures.empty());
    EXPECT_EQ(twain.LastStatus(), SANE_STATUS_CANCELLED);
    EXPECT_TRUE(twain.LastTransferStopped());
    EXPECT_EQ(windows_.ended, 1);
    EXPECT_LT(windows_.progress.back(), 100);
    EXPECT_EQ(twain.State(), 1);
}

TEST_F(TwainTest, ClosingDuringAScanStopsItAndClosesTheSource) {
    RecordingTwain twain;
    ASSERT_TRUE(twain.OpenSourceManager());
    ASSERT_TRUE(twain.OpenSource());
    for (const auto& [name, value] : kSlowReads) ASSERT_TRUE(twain.ChangeSetting(name, value)) << name;
    ASSERT_TRUE(twain.EnableSource());
    ASSERT_TRUE(twain.ProcessEvent(SourceEvent::TransferReady));
    bool closed = false;
    RunOrAbortWhenStuck("closing during a scan", [&] { closed = twain.ProcessEvent(SourceEvent::CloseRequest); });
    ASSERT_TRUE(closed);
    EXPECT_EQ(twain.State(), 3);
    EXPECT_TRUE(twain.pictures.empty());
    // The device is free again: it opens and scans.
    ASSERT_TRUE(twain.OpenSource()) << twain.LastStatusText();
    ASSERT_TRUE(twain.EnableSource());
    ASSERT_TRUE(twain.ProcessEvent(SourceEvent::TransferReady));
    WaitForTransfers(twain);
    EXPECT_EQ(twain.pictures.size(), 1u);
}

TEST_F(TwainTest, ADialogThatNeverClosesItsSourceStillEndsTheAcquisition) {
    RecordingTwain twain;
    twain.SetSourceWindows(&windows_);
    windows_.closes = false;
    ASSERT_TRUE(twain.Acquire());
    EXPECT_EQ(twain.pictures.size(), 1u);
    EXPECT_EQ(twain.State(), 1);
}

TEST_F(TwainTest, StateRules) {
    RecordingTwain twain;
    EXPECT_FALSE(twain.SetCapability(qv::twain::kCapTransferMechanism, qv::twain::kItemUint16, 0));
    EXPECT_EQ(twain.errors, (std::vector<TwainError>{TwainError::WrongState}));
    EXPECT_FALSE(twain.ProcessEvent(SourceEvent::TransferReady)) << "no source enabled";
    EXPECT_TRUE(twain.Settings().empty());
    ASSERT_TRUE(twain.OpenSourceManager());
    ASSERT_TRUE(twain.OpenSource()) << twain.LastStatusText();
    EXPECT_FALSE(twain.SetCapability(qv::twain::kCapTransferMechanism, qv::twain::kItemUint16, 1))
        << "only native transfers";
    EXPECT_FALSE(twain.ChangeSetting("mode", "No such mode"));
    EXPECT_FALSE(twain.ChangeSetting("no-such-option", "1"));
    EXPECT_TRUE(twain.EnableSource());
    EXPECT_EQ(twain.State(), 5);
    EXPECT_TRUE(twain.DropToState(1));
    EXPECT_EQ(twain.State(), 1);
}

TEST_F(TwainTest, AnOpenSourceIsClosedWhenTheObjectGoes) {
    {
        RecordingTwain twain;
        ASSERT_TRUE(twain.OpenSourceManager());
        ASSERT_TRUE(twain.OpenSource()) << twain.LastStatusText();
        ASSERT_TRUE(twain.EnableSource());
    }
    // The device can be opened again, which the test backend refuses while it is open.
    RecordingTwain again;
    again.SetShowUi(false);
    EXPECT_TRUE(again.Acquire());
    EXPECT_EQ(again.pictures.size(), 1u);
}

SANE_Parameters Frame(SANE_Frame format, int depth, int bytesPerLine, int pixelsPerLine, bool last) {
    SANE_Parameters parameters{};
    parameters.format = format;
    parameters.depth = depth;
    parameters.bytes_per_line = bytesPerLine;
    parameters.pixels_per_line = pixelsPerLine;
    parameters.lines = 2;
    parameters.last_frame = last;
    return parameters;
}

// What a device says of its frames is not trusted: a frame that does not fit the picture begun
// is refused instead of being written past its rows.
TEST(FrameBitmapTest, FramesThatContradictThePictureAreRefused) {
    struct Case {
        const char* what;
        std::vector<SANE_Parameters> frames;
        bool accepted;
    };
    const Case cases[] = {
        {"grey", {Frame(SANE_FRAME_GRAY, 8, 4, 4, true)}, true},
        {"three-pass colour", {Frame(SANE_FRAME_RED, 8, 4, 4, false), Frame(SANE_FRAME_GREEN, 8, 4, 4, false),
                               Frame(SANE_FRAME_BLUE, 8, 4, 4, true)}, true},
        {"grey, then a colour pass", {Frame(SANE_FRAME_GRAY, 8, 4, 4, false), Frame(SANE_FRAME_RED, 8, 4, 4, true)}, false},
        {"line art, then grey", {Frame(SANE_FRAME_GRAY, 1, 1, 4, false), Frame(SANE_FRAME_GRAY, 8, 4, 4, true)}, false},
        {"a colour pass, then a wider one", {Frame(SANE_FRAME_RED, 8, 4, 4, false), Frame(SANE_FRAME_GREEN, 8, 8, 8, true)}, false},
        {"lines shorter than the width", {Frame(SANE_FRAME_RGB, 8, 5, 2, true)}, false},
        {"16-bit lines of 8-bit length", {Frame(SANE_FRAME_GRAY, 16, 4, 4, true)}, false},
        {"no bytes a line", {Frame(SANE_FRAME_GRAY, 8, 0, 0, true)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qv::twain::FrameBitmap bitmap;
        bool accepted = bitmap.Begin(c.frames.front());
        for (const SANE_Parameters& frame : c.frames)
            accepted = accepted && bitmap.AddFrame(frame, std::vector<uint8_t>(frame.bytes_per_line > 0 ? frame.bytes_per_line * 2 : 8, 0x80));
        EXPECT_EQ(accepted, c.accepted);
        if (accepted) {
            EXPECT_EQ(HeaderOf(bitmap.Finish()).height, 2);
        }
    }
}

// A packed bitmap of the given header fields, with as many bytes behind the header as the header
// implies (or fewer).
std::vector<uint8_t> PackedBitmap(int width, int height, int bitCount, uint32_t usedColours, uint32_t imageSize,
                                  size_t bodyBytes) {
    std::vector<uint8_t> bitmap(40 + bodyBytes, 0);
    qv::WriteLittle32(bitmap.data(), 40);
    qv::WriteLittle32(bitmap.data() + 4, static_cast<uint32_t>(width));
    qv::WriteLittle32(bitmap.data() + 8, static_cast<uint32_t>(height));
    qv::WriteLittle16(bitmap.data() + 12, 1);
    qv::WriteLittle16(bitmap.data() + 14, static_cast<uint16_t>(bitCount));
    qv::WriteLittle32(bitmap.data() + 20, imageSize);
    qv::WriteLittle32(bitmap.data() + 32, usedColours);
    return bitmap;
}

TEST(BitmapFileTest, HeaderFieldsFollowTheBitmap) {
    struct Case {
        const char* what;
        int width, height, bitCount;
        uint32_t usedColours, imageSize;
        size_t body;
        uint32_t pixelOffset, fileSize;
    };
    const Case cases[] = {
        {"8 bits, no used colours", 10, 3, 8, 0, 0, 1024 + 36, 1078, 1078 + 36},
        {"8 bits, 16 used colours", 10, 3, 8, 16, 0, 64 + 36, 118, 118 + 36},
        {"1 bit", 33, 2, 1, 0, 0, 8 + 16, 62, 62 + 16},
        {"24 bits bottom-up", 5, 4, 24, 0, 0, 64, 54, 54 + 64},
        {"24 bits top-down", 5, -4, 24, 0, 0, 64, 54, 54 + 64},
        {"32 bits", 3, 3, 32, 0, 0, 36, 54, 54 + 36},
        {"image size given", 5, 4, 24, 0, 80, 80, 54, 54 + 80},
    };
    qvtest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / "out.bmp";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_TRUE(qv::twain::WriteBitmapFile(PackedBitmap(c.width, c.height, c.bitCount, c.usedColours, c.imageSize, c.body), fd));
        close(fd);
        const std::string file = qvtest::ReadFile(path);
        ASSERT_EQ(file.size(), c.fileSize);
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
        EXPECT_EQ(file.substr(0, 2), "BM");
        EXPECT_EQ(qv::ReadLittle32(bytes + 2), c.fileSize);
        EXPECT_EQ(qv::ReadLittle32(bytes + 6), 0u);
        EXPECT_EQ(qv::ReadLittle32(bytes + 10), c.pixelOffset);
    }
}

TEST(BitmapFileTest, RefusesBitmapsShorterThanTheirHeaderSaysAndFailedWrites) {
    qvtest::TempFolder folder;
    const std::string path = folder / "out.bmp";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_FALSE(qv::twain::WriteBitmapFile(PackedBitmap(10, 3, 8, 0, 0, 1024 + 35), fd));
    EXPECT_FALSE(qv::twain::WriteBitmapFile(PackedBitmap(10, 3, 8, 0, 0, 0), fd));
    EXPECT_FALSE(qv::twain::WriteBitmapFile(std::vector<uint8_t>(20, 0), fd));
    EXPECT_FALSE(qv::twain::WriteBitmapFile(PackedBitmap(0x7fffffff, 0x7fffffff, 24, 0, 0, 0), fd));
    close(fd);
    const int readOnly = open(path.c_str(), O_RDONLY);
    EXPECT_FALSE(qv::twain::WriteBitmapFile(PackedBitmap(5, 4, 24, 0, 0, 64), readOnly));
    close(readOnly);
}

}  // namespace
