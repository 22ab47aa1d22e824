#include "net.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using qv::NetStatus;
using qv::TcpConnection;
using qv::TcpListener;

constexpr int kWaitMs = 5000;

// A connected pair over loopback: the client side and the server side.
struct Pair {
    TcpConnection client;
    TcpConnection server;
};

Pair Connected() {
    TcpListener listener;
    EXPECT_EQ(listener.Listen("127.0.0.1", 0), NetStatus::Ok);
    Pair pair;
    EXPECT_EQ(pair.client.Connect("127.0.0.1", listener.Port(), kWaitMs), NetStatus::Ok);
    EXPECT_EQ(listener.Accept(&pair.server, kWaitMs), NetStatus::Ok);
    return pair;
}

TEST(TcpConnection, ReadsLinesWhateverWayTheyArriveAndKeepsTheRestForReceive) {
    Pair pair = Connected();
    ASSERT_EQ(pair.server.SendAll("220 He", kWaitMs), NetStatus::Ok);
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pair.server.SendAll("llo\r\nplain\n\r\nrest", kWaitMs);
    });
    std::string line;
    EXPECT_EQ(pair.client.ReadLine(&line, kWaitMs), NetStatus::Ok);
    EXPECT_EQ(line, "220 Hello");
    EXPECT_EQ(pair.client.ReadLine(&line, kWaitMs), NetStatus::Ok);
    EXPECT_EQ(line, "plain");
    EXPECT_EQ(pair.client.ReadLine(&line, kWaitMs), NetStatus::Ok);
    EXPECT_EQ(line, "");
    later.join();
    char buffer[16];
    size_t received = 0;
    EXPECT_EQ(pair.client.Receive(buffer, sizeof buffer, &received, kWaitMs), NetStatus::Ok);
    EXPECT_EQ(std::string(buffer, received), "rest");
}

TEST(TcpConnection, RefusesOverLongLinesAndLinesCutByTheClose) {
    Pair pair = Connected();
    ASSERT_EQ(pair.server.SendAll(std::string(100, 'x') + "\n", kWaitMs), NetStatus::Ok);
    std::string line;
    EXPECT_EQ(pair.client.ReadLine(&line, kWaitMs, 50), NetStatus::TooLong);

    Pair cut = Connected();
    ASSERT_EQ(cut.server.SendAll("half a li", kWaitMs), NetStatus::Ok);
    cut.server.Close();
    EXPECT_EQ(cut.client.ReadLine(&line, kWaitMs), NetStatus::Closed);
}

TEST(TcpConnection, EveryWaitEndsWithItsTimeOut) {
    Pair pair = Connected();
    std::string line;
    EXPECT_EQ(pair.client.ReadLine(&line, 100), NetStatus::TimedOut);
    char buffer[4];
    size_t received = 0;
    EXPECT_EQ(pair.client.Receive(buffer, sizeof buffer, &received, 100), NetStatus::TimedOut);

    TcpListener listener;
    ASSERT_EQ(listener.Listen("127.0.0.1", 0), NetStatus::Ok);
    TcpConnection nobody;
    EXPECT_EQ(listener.Accept(&nobody, 100), NetStatus::TimedOut);

    // The peer never reads, so the send buffers fill and the send waits out its time.
    std::string big(64 * 1024 * 1024, 'b');
    EXPECT_EQ(pair.client.SendAll(big, 200), NetStatus::TimedOut);
}

TEST(TcpConnection, ACancelFlagRaisedElsewhereEndsTheWait) {
    Pair pair = Connected();
    std::atomic<bool> cancel{false};
    pair.client.SetCancelFlag(&cancel);
    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    std::string line;
    EXPECT_EQ(pair.client.ReadLine(&line, 60000), NetStatus::Interrupted);
    raiser.join();

    TcpListener listener;
    ASSERT_EQ(listener.Listen("127.0.0.1", 0), NetStatus::Ok);
    listener.SetCancelFlag(&cancel);
    TcpConnection nobody;
    EXPECT_EQ(listener.Accept(&nobody, 60000), NetStatus::Interrupted);
}

TEST(TcpConnection, SendsLargeDataWholeAndReportsThePeerClosing) {
    Pair pair = Connected();
    std::string data(8 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + 7);
    std::string got;
    std::thread reader([&] {
        char buffer[65536];
        size_t received = 0;
        while (pair.server.Receive(buffer, sizeof buffer, &received, kWaitMs) == NetStatus::Ok && received > 0) {
            got.append(buffer, received);
        }
    });
    EXPECT_EQ(pair.client.SendAll(data, kWaitMs), NetStatus::Ok);
    pair.client.ShutdownSend();
    reader.join();
    EXPECT_EQ(got, data);

    pair.server.Close();
    // Writes to a closed peer fail (first with a reset, never with SIGPIPE).
    NetStatus status = NetStatus::Ok;
    for (int i = 0; i < 50 && status == NetStatus::Ok; ++i) {
        status = pair.client.SendAll(std::string(65536, 'z'), kWaitMs);
    }
    EXPECT_EQ(status, NetStatus::Reset);
}

TEST(TcpConnection, ConnectsByNameAndTellsBothAddresses) {
    TcpListener listener;
    ASSERT_EQ(listener.Listen("127.0.0.1", 0), NetStatus::Ok);
    TcpConnection client;
    ASSERT_EQ(client.Connect("localhost", listener.Port(), kWaitMs), NetStatus::Ok);
    TcpConnection server;
    ASSERT_EQ(listener.Accept(&server, kWaitMs), NetStatus::Ok);
    EXPECT_EQ(client.PeerAddress(), "127.0.0.1");
    EXPECT_EQ(client.LocalAddress(), "127.0.0.1");
    EXPECT_EQ(client.PeerPort(), listener.Port());
}

TEST(TcpConnection, ReportsARefusedConnectionAndUnusableSockets) {
    TcpListener listener;
    ASSERT_EQ(listener.Listen("127.0.0.1", 0), NetStatus::Ok);
    uint16_t port = listener.Port();
    listener.Close();
    TcpConnection client;
    EXPECT_EQ(client.Connect("127.0.0.1", port, kWaitMs), NetStatus::Refused);
    EXPECT_FALSE(client.IsOpen());
    std::string line;
    EXPECT_EQ(client.ReadLine(&line, 100), NetStatus::Closed);
    EXPECT_EQ(client.SendAll("x", 100), NetStatus::Closed);
    EXPECT_EQ(listener.Listen("not an address", 0), NetStatus::NotFound);
    EXPECT_NE(qv::DescribeNetStatus(NetStatus::Refused, ECONNREFUSED).find("refused"), std::string::npos);
}

}  // namespace
