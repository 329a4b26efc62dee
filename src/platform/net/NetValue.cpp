/*
 * Converts a typed value to and from bytes: one tag byte, then the payload that tag implies.
 * Encode picks the tag from the held type, and Decode switches on the tag to rebuild the same
 * type, so the two must list fields in the same order and change together. Values carry no overall
 * length, so a reader finds the next one only by decoding this one in full.
 */
#include "platform/net/NetValue.h"

#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/WireLimits.h"

namespace bf {

namespace {
// Bools carry their value in the tag, so they cost one byte.
enum Tag : uint8_t {
    // These numbers are the wire format, so renumbering or inserting one breaks peers built with
    // the old list. Counting from 1 leaves 0 unassigned, and Decode rejects it.
    TagInt = 1,
    TagFloat,
    TagFalse,
    TagTrue,
    TagString,
    TagVector3,
    TagQuaternion,
    TagIntArray,
    TagFloatArray,
};
} // namespace

const char* NetTypeName(NetType type) {
    switch (type) {
    case NetType::Int: return "int";
    case NetType::Float: return "float";
    case NetType::Bool: return "bool";
    case NetType::String: return "string";
    case NetType::Vector3: return "vector3";
    case NetType::Quaternion: return "quaternion";
    case NetType::IntArray: return "int[]";
    case NetType::FloatArray: return "float[]";
    }
    return "?";
}

bool NetValue::operator==(const NetValue& other) const {
    // Quaternions compare by component: glm's == is exact, which is what the wire keeps.
    return value_ == other.value_;
}

// Each case dereferences Get without a null check because type() has just named the type held. A
// float array of two elements becomes tag 9, the count 2, then the two floats.
void NetValue::Encode(ByteWriter& out) const {
    switch (type()) {
    case NetType::Int:
        out.U8(TagInt);
        out.VarI32(*Get<int32_t>());
        break;
    case NetType::Float:
        out.U8(TagFloat);
        out.F32(*Get<float>());
        break;
    case NetType::Bool:
        out.U8(*Get<bool>() ? TagTrue : TagFalse);
        break;
    case NetType::String:
        out.U8(TagString);
        out.String(*Get<std::string>());
        break;
    case NetType::Vector3: {
        const Vector3& v = *Get<Vector3>();
        out.U8(TagVector3);
        out.F32(v.x);
        out.F32(v.y);
        out.F32(v.z);
        break;
    }
    case NetType::Quaternion: {
        const Quaternion& q = *Get<Quaternion>();
        out.U8(TagQuaternion);
        out.F32(q.x);
        out.F32(q.y);
        out.F32(q.z);
        out.F32(q.w);
        break;
    }
    case NetType::IntArray: {
        const auto& a = *Get<std::vector<int32_t>>();
        out.U8(TagIntArray);
        out.VarU32(static_cast<uint32_t>(a.size()));
        for (int32_t v : a)
            out.VarI32(v);
        break;
    }
    case NetType::FloatArray: {
        const auto& a = *Get<std::vector<float>>();
        out.U8(TagFloatArray);
        out.VarU32(static_cast<uint32_t>(a.size()));
        for (float v : a)
            out.F32(v);
        break;
    }
    }
}

// Assigns `out` only once the whole payload has been read, so a false return leaves it as it was.
// The bytes already taken from `in` are not put back.
bool NetValue::Decode(ByteReader& in, NetValue& out) {
    uint8_t tag;
    if (!in.U8(tag))
        return false;
    switch (tag) {
    case TagInt: {
        int32_t v;
        if (!in.VarI32(v))
            return false;
        out = NetValue(v);
        return true;
    }
    case TagFloat: {
        float v;
        if (!in.F32(v))
            return false;
        out = NetValue(v);
        return true;
    }
    case TagFalse: out = NetValue(false); return true;
    case TagTrue: out = NetValue(true); return true;
    case TagString: {
        std::string s;
        if (!in.String(s, WireLimits::kMaxStringLength))
            return false;
        out = NetValue(std::move(s));
        return true;
    }
    case TagVector3: {
        Vector3 v;
        if (!in.F32(v.x) || !in.F32(v.y) || !in.F32(v.z))
            return false;
        out = NetValue(v);
        return true;
    }
    case TagQuaternion: {
        Quaternion q;
        if (!in.F32(q.x) || !in.F32(q.y) || !in.F32(q.z) || !in.F32(q.w))
            return false;
        out = NetValue(q);
        return true;
    }
    case TagIntArray: {
        uint32_t n;
        if (!in.Count(n, WireLimits::kMaxArrayLength))
            return false;
        // The count is bounded before it sizes the vector, since it comes from the peer. Elements
        // vary in length, so a short payload shows up only in the loop.
        std::vector<int32_t> a(n);
        for (auto& v : a)
            if (!in.VarI32(v))
                return false;
        out = NetValue(std::move(a));
        return true;
    }
    case TagFloatArray: {
        uint32_t n;
        // Floats have a fixed size, so a count of 100 must have 400 bytes behind it before
        // anything is allocated. Widening n first keeps the product from wrapping at 32 bits where
        // size_t is 64.
        if (!in.Count(n, WireLimits::kMaxArrayLength) || in.remaining() < size_t{n} * 4)
            return in.Fail();
        std::vector<float> a(n);
        for (auto& v : a)
            if (!in.F32(v))
                return false;
        out = NetValue(std::move(a));
        return true;
    }
    default:
        // An unknown tag gives no payload length to skip, so nothing after it could be read
        // either.
        return in.Fail();
    }
}

} // namespace bf
