#pragma once
// A real room server and several engines with their NetworkClient in one process, stepped
// in lockstep over loopback. The server binds an ephemeral port, so parallel test runs
// never meet.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkObservable.h"
#include "server/RoomServer.h"

namespace bf::test {

// Records what reaches one peer: callbacks as short strings, calls as (method, first int).
class Recorder : public NetworkCallbacks {
public:
    std::vector<std::string> events;
    int masterSwitches = 0;
    int lastMaster = 0;
    std::function<void()> onConnected, onJoinRandomFailed;

    void OnConnectedToMaster() override {
        events.push_back("connected");
        if (onConnected)
            onConnected();
    }
    void OnJoinRandomFailed(short, const std::string&) override {
        events.push_back("joinRandomFailed");
        if (onJoinRandomFailed)
            onJoinRandomFailed();
    }
    void OnCreatedRoom() override { events.push_back("created"); }
    void OnJoinedRoom() override { events.push_back("joined"); }
    void OnLeftRoom() override { events.push_back("left"); }
    void OnDisconnected(DisconnectCause cause) override {
        events.push_back(std::string("disconnected:") + DisconnectCauseName(cause));
    }
    void OnMasterClientSwitched(const NetworkPlayer& p) override {
        ++masterSwitches;
        lastMaster = p.actorNumber;
    }
    void OnPlayerEnteredRoom(const NetworkPlayer&) override { events.push_back("playerEntered"); }
    void OnPlayerLeftRoom(const NetworkPlayer&) override { events.push_back("playerLeft"); }
    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

// The component of the test template "Probe": logs every "Hit" call it receives and
// streams its position when it controls its view.
class Probe : public Component, public NetworkObservable {
public:
    struct Call {
        int value;
        int sender;
    };
    std::vector<Call> hits;
    std::vector<Vector3> received; // every streamed position read
    bool destroyWhenWriting = false; // ends its own object from inside the stream callback

    void Awake() override {
        auto* view = GetComponent<NetworkView>();
        view->RegisterRpc(this, "Hit", [this](const NetArgs& args, const NetworkMessageInfo& info) {
            int32_t v = -1;
            args.Read(0, v);
            hits.push_back({v, info.senderActor});
        });
        view->AddObserved(this);
    }
    void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) override {
        if (stream.isWriting()) {
            if (destroyWhenWriting) {
                engine().DestroyImmediate(&gameObject());
                return;
            }
            stream.SendNext(transform().position());
        } else {
            Vector3 p;
            if (stream.ReceiveNext(p)) {
                transform().SetPosition(p);
                received.push_back(p);
            }
        }
    }
    std::vector<int> values() const {
        std::vector<int> out;
        for (auto& c : hits)
            out.push_back(c.value);
        return out;
    }
};

struct Peer {
    std::unique_ptr<Engine> engine;
    NetworkClient* client = nullptr;
    Recorder recorder;

    // The one live Probe whose view has this id, or null.
    Probe* ProbeOf(int viewId) const {
        NetworkView* v = client->GetView(viewId);
        return v ? v->GetComponent<Probe>() : nullptr;
    }
    std::vector<NetworkView*> Views() const {
        std::vector<NetworkView*> out;
        for (NetworkView* v : engine->FindObjectsOfType<NetworkView>())
            out.push_back(v);
        return out;
    }
};

inline void RegisterTestContent(Engine& engine) {
    engine.RegisterTemplate("Probe", [](GameObject& root) {
        root.AddComponent<NetworkView>();
        root.AddComponent<Probe>();
    });
}

// An engine with the test content and a client named `nick`, not yet connected.
inline std::unique_ptr<Peer> NewPeer(const std::string& nick) {
    auto peer = std::make_unique<Peer>();
    peer->engine = std::make_unique<Engine>(EngineOptions{1, true});
    RegisterTestContent(*peer->engine);
    peer->client = &peer->engine->AddSubsystem<NetworkClient>(*peer->engine);
    peer->client->SetNickName(nick);
    peer->client->AddCallbackTarget(&peer->recorder);
    peer->client->SetSendRate(120); // a send every frame keeps the tests short
    peer->client->SetSerializationRate(60);
    return peer;
}

class RoomFixture : public ::testing::Test {
protected:
    ServerConfig config;
    std::unique_ptr<RoomServer> server;
    std::vector<std::unique_ptr<Peer>> peers;
    NetProperties entry{{"key", NetValue("QuillonTypeGameBattleRoyaleSizeRoom10")}};

    void SetUp() override {
        config.port = 0;
        config.sendIntervalMs = 0; // lockstep: what a Poll produces leaves with it
        StartServer();
    }
    void TearDown() override {
        peers.clear();
        server.reset();
    }
    void StartServer() {
        server = std::make_unique<RoomServer>(config);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }

    NetworkSettings Settings() const {
        NetworkSettings s;
        s.port = server->port();
        s.hostWhenAbsent = false;
        return s;
    }

    // A new engine with a client connecting to the server under `nick`.
    Peer& AddPeer(const std::string& nick, const std::string& version = "1.3") {
        peers.push_back(NewPeer(nick));
        EXPECT_TRUE(peers.back()->client->ConnectUsingSettings(Settings(), version));
        return *peers.back();
    }

    // Connects and matches the way the game does: join a random room of the entry, and
    // create one when that fails.
    Peer& AddMatchedPeer(const std::string& nick, NetProperties e = {}, const std::string& version = "1.3") {
        if (e.empty())
            e = entry;
        Peer& p = AddPeer(nick, version);
        NetworkClient* c = p.client;
        p.recorder.onConnected = [c, e] { c->JoinRandomRoom(e, 10); };
        p.recorder.onJoinRandomFailed = [c, e] {
            RoomOptions o;
            o.maxPlayers = 10;
            o.customProperties = e;
            for (auto& [k, v] : e)
                o.propertiesListedInLobby.push_back(k);
            c->CreateRoom("", o);
        };
        return p;
    }

    // One lockstep tick: the server, then every engine one frame.
    void Step() {
        server->Poll(0);
        for (auto& p : peers)
            if (p->engine)
                p->engine->Frame(1.0f / 120.0f);
    }
    // Steps until `done` holds; false after `maxSteps`. Loopback packets are in the
    // kernel by the time sendto returns, but a short pause keeps a loaded machine from
    // starving the receive side.
    bool StepUntil(const std::function<bool()>& done, int maxSteps = 3000) {
        for (int i = 0; i < maxSteps; ++i) {
            Step();
            if (done())
                return true;
            if (i > 20)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    void StepFor(int steps) {
        for (int i = 0; i < steps; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    bool AllInRoom() {
        for (auto& p : peers)
            if (!p->client->inRoom())
                return false;
        return true;
    }
    // Peers that joined one after another, so the first is master.
    void MatchInOrder(std::initializer_list<const char*> nicks) {
        for (const char* n : nicks) {
            Peer& p = AddMatchedPeer(n);
            ASSERT_TRUE(StepUntil([&] { return p.client->inRoom(); })) << n << " never joined";
        }
        // Every peer has heard of every other.
        ASSERT_TRUE(StepUntil([&] {
            for (auto& q : peers)
                if (q->client->currentRoom()->playerCount() != static_cast<int>(peers.size()))
                    return false;
            return true;
        }));
    }
};

} // namespace bf::test
