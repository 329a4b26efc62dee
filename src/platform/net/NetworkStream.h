#pragma once
#include <cstdint>
#include <span>

#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/NetValue.h"

namespace bf {

// The state a component streams on its network view. The controlling peer writes it at
// the serialization rate; every other peer reads the same values, in the same order.
// Values are typed on the wire, so a reader that expects a Vector3 where the writer put
// a float gets false rather than garbage, and the rest of that packet is skipped.
//
//     void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) override {
//         if (stream.isWriting()) { stream.SendNext(transform().position()); }
//         else { stream.ReceiveNext(realPos); }
//     }
class NetworkStream {
public:
    explicit NetworkStream(ByteWriter& out) : writer_(&out), reader_(std::span<const uint8_t>{}) {}
    explicit NetworkStream(std::span<const uint8_t> in) : reader_(in) {}

    bool isWriting() const { return writer_ != nullptr; }
    bool isReading() const { return writer_ == nullptr; }

    // Writing only; ignored (with the stream marked failed) on a reading stream.
    void SendNext(const NetValue& value);
    // Reading only: the next value, if there is one and it is a T. A false return leaves
    // `out` unchanged and fails every later read of this stream.
    template <class T>
    bool ReceiveNext(T& out) {
        NetValue v;
        if (!Next(v))
            return false;
        if (const T* typed = v.Get<T>()) {
            out = *typed;
            return true;
        }
        ok_ = false;
        return false;
    }
    // False once a read or write went wrong.
    bool ok() const { return ok_ && reader_.ok(); }

private:
    bool Next(NetValue& out);
    ByteWriter* writer_ = nullptr;
    ByteReader reader_;
    bool ok_ = true;
};

} // namespace bf
