/*
 * Runs a server host with datagram batching against twelve plain clients over loopback and checks
 * what arrives and what the batch counts. SetUp connects everyone, and from then on the clients
 * send numbers, the server hands each received packet on to its whole member list, and the clients
 * file what comes back by channel. Nothing moves on its own: hosts are serviced only from Step, so
 * a test has to keep stepping until the result it wants is there. The last two tests use the same
 * setup for an oversized datagram and for the time spent waiting.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/DatagramBatch.h"
#include "platform/net/NetHost.h"

namespace bf {
namespace {

// A batched host relaying every packet to all its peers, and plain client hosts (one
// datagram per call, libenet's own socket calls) for the peers, stepped in one thread.
class BatchedRelay : public ::testing::Test {
protected:
    static constexpr int kPeers = 12;
    struct Peer {
        std::unique_ptr<NetHost> host;
        NetPeer* peer = nullptr;
        bool connected = false;
        std::vector<uint32_t> reliable, stream; // the numbers received, in arrival order
    };
    std::unique_ptr<NetHost> server;
    // Filled by the server's Connect events, so the order is that of connecting and need not match
    // peers. The sender is in the list too and gets its own packets back.
    std::vector<NetPeer*> members;
    // An int does not convert to a Peer, so the braces choose the size constructor: twelve default
    // peers, not a list holding one.
    std::vector<Peer> peers{kPeers};

    void SetUp() override {
        ASSERT_TRUE(DatagramBatch::Supported()) << "libenet's socket calls do not reach ours";
        std::string error;
        // Port 0 lets the system pick a free port, which the clients then read from
        // server->port().
        server = NetHost::Listen("127.0.0.1", 0, kPeers + 4, &error);
        ASSERT_NE(server, nullptr) << error;
        ASSERT_TRUE(server->BatchDatagrams());
        for (Peer& p : peers) {
            p.host = NetHost::Client(1, &error);
            p.peer = p.host->Connect("127.0.0.1", server->port(), 0, &error);
            ASSERT_NE(p.peer, nullptr) << error;
        }
        // Both ends must have seen the connection. A relay made while members is still short would
        // miss the peers not yet listed, and their counts would never be reached.
        ASSERT_TRUE(StepUntil([&] {
            for (const Peer& p : peers)
                if (!p.connected)
                    return false;
            return members.size() == kPeers;
        }));
    }

    // One round: the server takes in packets and queues the relays, then every client reads what
    // has reached it.
    void Step() {
        server->Service([&](const NetEvent& e) {
            if (e.type == NetEvent::Type::Connect)
                members.push_back(e.peer);
            else if (e.type == NetEvent::Type::Receive)
                NetHost::SendToMany(members, e.channel, e.data);
        });
        // Sends the relays queued by the callback before the clients are serviced, so they can
        // arrive within the same step.
        server->Flush();
        for (Peer& p : peers) {
            p.host->Service([&](const NetEvent& e) {
                if (e.type == NetEvent::Type::Connect) {
                    p.connected = true;
                } else if (e.type == NetEvent::Type::Receive) {
                    // A failed ASSERT in here leaves only this lambda: the number is not recorded,
                    // and the test itself runs on.
                    ByteReader r(e.data);
                    uint32_t n = 0;
                    ASSERT_TRUE(r.U32(n));
                    (e.channel == wire::Channel::Reliable ? p.reliable : p.stream).push_back(n);
                }
            });
        }
    }
    // Tests the condition before each step, so one already met costs nothing, and once more after
    // the last step. With the default 2000 steps the sleeps alone add up to at least a second
    // before it gives up.
    template <class F>
    bool StepUntil(F done, int steps = 2000) {
        for (int i = 0; i < steps && !done(); ++i) {
            Step();
            usleep(500);
        }
        return done();
    }
    static void SendNumber(Peer& p, wire::Channel channel, uint32_t n) {
        ByteWriter w;
        w.U32(n);
        NetHost::Send(p.peer, channel, w.bytes());
        p.host->Flush();
    }
};

TEST_F(BatchedRelay, EveryPeerGetsEveryReliablePacketInOrderAndStreamsNeverGoBack) {
    // Peer i sends the numbers i*1000 .. i*1000+59 on both channels, all peers at once,
    // so each flush of the server carries datagrams for every peer.
    constexpr uint32_t kEach = 60;
    // Each round puts 24 packets on the wire, two from each of 12 clients, and the server turns
    // them into 288 sends, one per packet and member.
    for (uint32_t k = 0; k < kEach; ++k) {
        for (uint32_t i = 0; i < kPeers; ++i) {
            SendNumber(peers[i], wire::Channel::Reliable, i * 1000 + k);
            SendNumber(peers[i], wire::Channel::Stream, i * 1000 + k);
        }
        Step();
    }
    // Waits for the 12 * 60 = 720 reliable numbers only; stream packets can be lost, so no count
    // of them is certain to be reached.
    ASSERT_TRUE(StepUntil([&] {
        for (const Peer& p : peers)
            if (p.reliable.size() < kPeers * kEach)
                return false;
        return true;
    }));
    for (int receiver = 0; receiver < kPeers; ++receiver) {
        SCOPED_TRACE(receiver);
        const Peer& p = peers[static_cast<size_t>(receiver)];
        // The wait above accepts more than 720, so this is where a packet delivered twice shows
        // up.
        ASSERT_EQ(p.reliable.size(), kPeers * kEach);
        // Per sender: complete and in the order sent, on both channels (a stream may lose
        // a packet, never reorder one).
        for (uint32_t sender = 0; sender < kPeers; ++sender) {
            // Splits the mixed arrivals by sender: 11059 gives sender 11 and number 59. Order is
            // only promised within one sender.
            std::vector<uint32_t> reliable, stream;
            for (uint32_t n : p.reliable)
                if (n / 1000 == sender)
                    reliable.push_back(n % 1000);
            for (uint32_t n : p.stream)
                if (n / 1000 == sender)
                    stream.push_back(n % 1000);
            ASSERT_EQ(reliable.size(), kEach);
            for (uint32_t k = 0; k < kEach; ++k)
                EXPECT_EQ(reliable[k], k);
            // Sorted with no equal neighbours means strictly rising: 3, 5, 9 passes, 3, 5, 5 does
            // not.
            EXPECT_TRUE(std::is_sorted(stream.begin(), stream.end()) &&
                        std::adjacent_find(stream.begin(), stream.end()) == stream.end());
        }
    }
    // The datagrams of a flush left together: far fewer system calls than datagrams,
    // both ways.
    const DatagramBatch::Stats& stats = server->batch()->stats();
    // Equal counts show that the host sent no datagram around the batch.
    EXPECT_EQ(stats.datagramsSent, server->datagramsSent());
    EXPECT_LT(stats.sendCalls * 4, stats.datagramsSent);
    EXPECT_LT(stats.receiveCalls * 2, stats.datagramsReceived);
    EXPECT_EQ(stats.sendFailures, 0u);
}

TEST_F(BatchedRelay, ADatagramLargerThanEnetMakesIsDroppedAndTheHostServesOn) {
    int raw = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server->port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<uint8_t> huge(DatagramBatch::kMaxDatagram + 500, 0xAB);
    // The full size returned means the datagram left whole, so any cutting happens at the
    // receiver.
    ASSERT_EQ(sendto(raw, huge.data(), huge.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(huge.size()));
    close(raw);

    // Peer 0 sends and peer 1 reads, so the server must still both receive and relay.
    SendNumber(peers[0], wire::Channel::Reliable, 7);
    ASSERT_TRUE(StepUntil([&] { return peers[1].reliable.size() == 1; }));
    EXPECT_EQ(peers[1].reliable[0], 7u);
    EXPECT_EQ(server->batch()->stats().truncated, 1u);
}

TEST_F(BatchedRelay, TimeSpentWaitingForDatagramsIsCounted) {
    // Connecting in SetUp may already have added waiting time, so only the difference counts.
    double before = server->batch()->stats().waitSeconds;
    server->Service([](const NetEvent&) {}, 30); // nothing comes: it waits the whole time
    double waited = server->batch()->stats().waitSeconds - before;
    // The lower bound leaves 5 ms of slack under the 30 ms asked for; the upper one would catch
    // milliseconds counted as seconds.
    EXPECT_GE(waited, 0.025);
    EXPECT_LT(waited, 1.0);
}

} // namespace
} // namespace bf
