#include "image_saved.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <atomic>
#include <future>

#include "test_support.h"

namespace qv {
namespace {

class ImageSavedTest : public testing::Test {
protected:
    qvtest::TempFolder runtime_;
    qvtest::ScopedVariable variable_{"XDG_RUNTIME_DIR", runtime_.path()};
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};

    // Runs the event loop until the sender on its own thread is done; its answer.
    bool SendWhileServing(int timeoutMs) {
        auto sent = std::async(std::launch::async, [=] { return SendImageSaved(QCoreApplication::applicationPid(), timeoutMs); });
        while (sent.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) QCoreApplication::processEvents();
        return sent.get();
    }
};

TEST_F(ImageSavedTest, TheHandlerRunsBeforeTheSenderGoesOn) {
    std::atomic<int> handled{0};
    ImageSavedListener listener([&] { ++handled; });
    ASSERT_TRUE(listener.Listen());
    EXPECT_TRUE(SendWhileServing(3000));
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(SendWhileServing(3000));
    EXPECT_EQ(handled, 2);
}

TEST_F(ImageSavedTest, NobodyListening) {
    EXPECT_FALSE(SendImageSaved(QCoreApplication::applicationPid(), 500));
    EXPECT_FALSE(SendImageSaved(0, 500));
}

TEST_F(ImageSavedTest, AReceiverThatNeverAnswersTimesOut) {
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(QString::fromStdString(ImageSavedSocketPath(QCoreApplication::applicationPid()))));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(SendWhileServing(300));
    EXPECT_GE(timer.elapsed(), 250);
}

TEST_F(ImageSavedTest, OtherTextIsNotAcknowledged) {
    int handled = 0;
    ImageSavedListener listener([&] { ++handled; });
    ASSERT_TRUE(listener.Listen());
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(ImageSavedSocketPath(QCoreApplication::applicationPid())));
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write("DELETE_ALL\n");
    socket.flush();
    QElapsedTimer timer;
    timer.start();
    while (socket.state() == QLocalSocket::ConnectedState && timer.elapsed() < 2000) {
        QCoreApplication::processEvents();
        socket.waitForReadyRead(10);
    }
    EXPECT_EQ(socket.readAll(), QByteArray());
    EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace qv
