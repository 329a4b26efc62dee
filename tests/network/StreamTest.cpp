/*
 * Checks that the smoothing and body streams carry exactly the fields their flags name, and that a
 * reader whose flags or bytes do not match keeps its old values. The plain tests write a state to
 * bytes with Written and read it over a different state with ReadBack, so a field that travelled
 * can be told from one left alone. The last test sends both streams through a real view between
 * two peers, where write and read order must agree.
 */
#include "network/BodySyncStream.h"
#include "network/SmoothingStream.h"
#include "server/RoomFixture.h"

namespace bf::test {
namespace {

using Flags = SmoothingStream::Flags;
using BodyFlags = BodySyncStream::Flags;

// The sent and the earlier state differ in each field, so a comparison shows which of the two a
// value came from.
const SmoothingStream kSent{{1, 2, 3}, Quat::Euler(10, 20, 30), {2, 0.5f, 2}};
const SmoothingStream kBefore{{9, 9, 9}, Quat::identity, {7, 7, 7}};
const BodySyncStream kBodySent{{4, -1, 0.25f}, {0, 3, 0}};
const BodySyncStream kBodyBefore{{8, 8, 8}, {6, 6, 6}};

// State and flags are template parameters so that both stream types, each with its own Flags, go
// through the same round trip.
template <class State, class F>
std::vector<uint8_t> Written(const State& state, F flags) {
    ByteWriter bytes;
    NetworkStream stream(bytes);
    state.Write(stream, flags);
    return bytes.bytes();
}

// Reads `bytes` into a copy of `before`; `ok` says whether the reader took them, and
// `rest` whether anything was left unread.
template <class State, class F>
State ReadBack(const std::vector<uint8_t>& bytes, State before, F flags, bool& ok, bool& rest) {
    // `before` is a by-value copy, so the caller's constant stays as it was. The extra ReceiveNext
    // must come after Read, since it probes what Read left behind.
    NetworkStream stream(bytes);
    ok = before.Read(stream, flags);
    Vector3 more;
    rest = stream.ReceiveNext(more);
    return before;
}

void ExpectSame(const SmoothingStream& a, const SmoothingStream& b) {
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.scale, b.scale);
}

} // namespace

TEST(SmoothingStream, EachFieldTravelsOnlyUnderItsFlag) {
    // Each bit of the mask is one flag, so the eight values cover all combinations: mask 5 is
    // binary 101, position and scale without rotation.
    for (int mask = 0; mask < 8; ++mask) {
        Flags flags{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
        SCOPED_TRACE(testing::Message() << "position " << flags.isSyncPosition << " rotation "
                                        << flags.isSyncRotation << " scale " << flags.isSynceScale);
        std::vector<uint8_t> bytes = Written(kSent, flags);
        // Both start at the opposite of what is expected, so the checks pass only if ReadBack has
        // set them.
        bool ok = false, rest = true;
        SmoothingStream got = ReadBack(bytes, kBefore, flags, ok, rest);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(rest);
        // With no flag set nothing at all is written, not even a header or a count.
        EXPECT_EQ(bytes.empty(), mask == 0);
        SmoothingStream expected{flags.isSyncPosition ? kSent.position : kBefore.position,
                                 flags.isSyncRotation ? kSent.rotation : kBefore.rotation,
                                 flags.isSynceScale ? kSent.scale : kBefore.scale};
        ExpectSame(got, expected);
    }
}

TEST(SmoothingStream, AReaderWithOtherFlagsTakesNothing) {
    struct Case {
        const char* label;
        Flags writer, reader;
    };
    // In the first case position and rotation match and only the scale is missing. The reader must
    // still give back kBefore whole, so a state may be changed only after all its fields have been
    // read.
    const Case cases[] = {
        {"the reader expects a scale that was not written", {true, true, false}, {true, true, true}},
        {"a rotation where the reader expects a position", {false, true, false}, {true, false, false}},
        {"a position where the reader expects a rotation", {true, false, false}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool ok = true, rest = false;
        SmoothingStream got = ReadBack(Written(kSent, c.writer), kBefore, c.reader, ok, rest);
        EXPECT_FALSE(ok);
        ExpectSame(got, kBefore);
    }
    std::vector<uint8_t> cut = Written(kSent, Flags{true, true, true});
    // Taking three bytes off the end damages the last field and leaves the earlier ones whole, so
    // this too checks that no partial state is kept.
    cut.resize(cut.size() - 3);
    bool ok = true, rest = false;
    ExpectSame(ReadBack(cut, kBefore, Flags{true, true, true}, ok, rest), kBefore);
    EXPECT_FALSE(ok) << "a short packet";
}

TEST(BodySyncStream, EachVelocityTravelsOnlyUnderItsFlagAndBothSidesMustAgree) {
    for (int mask = 0; mask < 4; ++mask) {
        BodyFlags flags{(mask & 1) != 0, (mask & 2) != 0};
        SCOPED_TRACE(mask);
        bool ok = false, rest = true;
        BodySyncStream got = ReadBack(Written(kBodySent, flags), kBodyBefore, flags, ok, rest);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(rest);
        EXPECT_EQ(got.velocity, flags.m_SynchronizeVelocity ? kBodySent.velocity : kBodyBefore.velocity);
        EXPECT_EQ(got.angularVelocity,
                  flags.m_SynchronizeAngularVelocity ? kBodySent.angularVelocity : kBodyBefore.angularVelocity);
    }
    // The velocity is present and readable here; the missing angular velocity alone must make the
    // reader drop both.
    bool ok = true, rest = false;
    BodySyncStream got = ReadBack(Written(kBodySent, BodyFlags{true, false}), kBodyBefore, BodyFlags{true, true}, ok, rest);
    EXPECT_FALSE(ok);
    EXPECT_EQ(got.velocity, kBodyBefore.velocity) << "nothing is taken from a stream that does not match";
}

// A character-like object observed by both streams, the way NetworkSmoothing and
// NetworkBodySync will be: the controller writes, every other copy reads.
class StreamedBody : public Component, public NetworkObservable {
public:
    Flags flags{true, true, true};
    BodyFlags bodyFlags{true, true};
    SmoothingStream pose;
    BodySyncStream body;
    int reads = 0;

    // The view is dereferenced unchecked, so it must be on the object before this component wakes;
    // the template below adds it first.
    void Awake() override { GetComponent<NetworkView>()->AddObserved(this); }
    // Both branches handle the pose before the body, because the stream has no names to sort them
    // by. If the pose is refused the body is not tried, and `reads` counts only packets from which
    // both were taken.
    void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) override {
        if (stream.isWriting()) {
            pose.Write(stream, flags);
            body.Write(stream, bodyFlags);
        } else if (pose.Read(stream, flags) && body.Read(stream, bodyFlags)) {
            ++reads;
        }
    }
};

TEST_F(RoomFixture, BothStreamsReachTheOtherPeersCopyFieldForField) {
    MatchInOrder({"a", "b"});
    for (auto& p : peers)
        p->engine->RegisterTemplate("StreamedBody", [](GameObject& root) {
            root.AddComponent<NetworkView>();
            root.AddComponent<StreamedBody>();
        });
    GameObject* mine = peers[0]->client->Instantiate("StreamedBody", Vec3::zero, Quat::identity);
    ASSERT_NE(mine, nullptr);
    StreamedBody& writer = *mine->GetComponent<StreamedBody>();
    // Set before any stepping, so the packets written while the test waits already carry these
    // values; the reader is compared after its first full read.
    writer.pose = kSent;
    writer.body = kBodySent;
    int id = mine->GetComponent<NetworkView>()->viewID();
    StreamedBody* reader = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        // The copy does not exist on the other peer at first, so view and component are looked up
        // anew on each step and may be null.
        NetworkView* v = peers[1]->client->GetView(id);
        reader = v ? v->GetComponent<StreamedBody>() : nullptr;
        return reader && reader->reads > 0;
    }));
    ExpectSame(reader->pose, kSent);
    EXPECT_EQ(reader->body.velocity, kBodySent.velocity);
    EXPECT_EQ(reader->body.angularVelocity, kBodySent.angularVelocity);
    EXPECT_EQ(writer.reads, 0) << "the controller never reads its own stream";
}

} // namespace bf::test
