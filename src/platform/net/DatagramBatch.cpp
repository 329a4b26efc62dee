#include "platform/net/DatagramBatch.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace bf {

namespace {
using SendFn = int (*)(ENetSocket, const ENetAddress*, const ENetBuffer*, size_t);
using ReceiveFn = int (*)(ENetSocket, ENetAddress*, ENetBuffer*, size_t);
using WaitFn = int (*)(ENetSocket, enet_uint32*, enet_uint32);

// libenet's own socket calls, the ones ours stand in front of.
struct LibEnet {
    SendFn send = reinterpret_cast<SendFn>(dlsym(RTLD_NEXT, "enet_socket_send"));
    ReceiveFn receive = reinterpret_cast<ReceiveFn>(dlsym(RTLD_NEXT, "enet_socket_receive"));
    WaitFn wait = reinterpret_cast<WaitFn>(dlsym(RTLD_NEXT, "enet_socket_wait"));
};
const LibEnet& Lib() {
    static const LibEnet lib;
    return lib;
}

thread_local DatagramBatch* tActive = nullptr;
} // namespace

DatagramBatch::DatagramBatch(int socket) : socket_(socket) {
    for (size_t i = 0; i < kRingDatagrams; ++i)
        incoming_.pieces[i] = {incoming_.bytes.data() + i * kMaxDatagram, kMaxDatagram};
}

bool DatagramBatch::Supported() {
    static const bool supported = [] {
        const LibEnet& lib = Lib();
        // The process-wide definition of each call must be ours, and libenet's must exist
        // behind it; when our executable does not export them, libenet keeps its own.
        void* send = dlsym(RTLD_DEFAULT, "enet_socket_send");
        void* receive = dlsym(RTLD_DEFAULT, "enet_socket_receive");
        void* wait = dlsym(RTLD_DEFAULT, "enet_socket_wait");
        return lib.send && lib.receive && lib.wait && send == reinterpret_cast<void*>(&enet_socket_send) &&
               receive == reinterpret_cast<void*>(&enet_socket_receive) &&
               wait == reinterpret_cast<void*>(&enet_socket_wait) && reinterpret_cast<void*>(lib.send) != send;
    }();
    return supported;
}

DatagramBatch::Scope::Scope(DatagramBatch* batch) : previous_(tActive), batch_(batch) {
    if (batch_)
        tActive = batch_;
}

DatagramBatch::Scope::~Scope() {
    if (!batch_)
        return;
    batch_->SendQueued();
    tActive = previous_;
}

DatagramBatch* DatagramBatch::ActiveFor(int socket) {
    DatagramBatch* batch = tActive;
    return batch && batch->socket_ == socket ? batch : nullptr;
}

int DatagramBatch::Send(const ENetAddress* address, const ENetBuffer* buffers, size_t bufferCount) {
    size_t length = 0;
    for (size_t i = 0; i < bufferCount; ++i)
        length += buffers[i].dataLength;
    if (!address || length > kMaxDatagram) {
        // Not a datagram ENet makes for a peer; keep order and hand it over as it is.
        SendQueued();
        return Lib().send(socket_, address, buffers, bufferCount);
    }
    if (queued_ == kQueueDatagrams || queuedBytes_ + length > kQueueBytes)
        SendQueued();
    uint8_t* start = outgoing_.bytes.data() + queuedBytes_;
    uint8_t* out = start;
    for (size_t i = 0; i < bufferCount; ++i) {
        std::memcpy(out, buffers[i].data, buffers[i].dataLength);
        out += buffers[i].dataLength;
    }
    sockaddr_in& to = outgoing_.addresses[queued_];
    to = {};
    to.sin_family = AF_INET;
    to.sin_port = ENET_HOST_TO_NET_16(address->port);
    to.sin_addr.s_addr = address->host;
    outgoing_.pieces[queued_] = {start, length};
    ++queued_;
    queuedBytes_ += length;
    return static_cast<int>(length);
}

void DatagramBatch::SendQueued() {
    size_t next = 0;
    while (next < queued_) {
        int sent = sendmmsg(socket_, &outgoing_.headers[next], static_cast<unsigned>(queued_ - next), MSG_NOSIGNAL);
        ++stats_.sendCalls;
        if (sent > 0) {
            stats_.datagramsSent += static_cast<uint64_t>(sent);
            next += static_cast<size_t>(sent);
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) {
            // The send buffer is full: what is left would be refused as well. Lost like any
            // datagram; ENet sends its reliable packets again.
            stats_.sendFailures += queued_ - next;
            break;
        } else {
            ++stats_.sendFailures; // this destination only
            ++next;
        }
    }
    queued_ = 0;
    queuedBytes_ = 0;
}

bool DatagramBatch::Refill() {
    for (mmsghdr& m : incoming_.headers) {
        m.msg_hdr.msg_namelen = sizeof(sockaddr_in);
        m.msg_hdr.msg_flags = 0;
    }
    int n;
    do
        n = recvmmsg(socket_, incoming_.headers.data(), kRingDatagrams, MSG_DONTWAIT, nullptr);
    while (n < 0 && errno == EINTR);
    nextReceived_ = 0;
    received_ = n > 0 ? static_cast<size_t>(n) : 0;
    if (n > 0) {
        ++stats_.receiveCalls;
        stats_.datagramsReceived += received_;
    }
    return n > 0;
}

int DatagramBatch::Wait(enet_uint32* condition, enet_uint32 timeoutMs) {
    // Nothing queued may wait out the wait, and what the ring holds is already here.
    SendQueued();
    if ((*condition & ENET_SOCKET_WAIT_RECEIVE) && HasReceived()) {
        *condition = ENET_SOCKET_WAIT_RECEIVE;
        return 0;
    }
    auto start = std::chrono::steady_clock::now();
    int result = Lib().wait(socket_, condition, timeoutMs);
    stats_.waitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

int DatagramBatch::Receive(ENetAddress* address, ENetBuffer* buffers, size_t bufferCount) {
    size_t room = 0;
    for (size_t i = 0; i < bufferCount; ++i)
        room += buffers[i].dataLength;
    for (;;) {
        if (!HasReceived() && !Refill()) {
            // ENet has read everything there is; the replies it queued meanwhile go now
            // rather than wait for the end of the caller's service.
            SendQueued();
            return 0;
        }
        const mmsghdr& m = incoming_.headers[nextReceived_];
        const sockaddr_in& from = incoming_.addresses[nextReceived_];
        ++nextReceived_;
        size_t length = m.msg_len;
        if ((m.msg_hdr.msg_flags & MSG_TRUNC) || length > room) {
            ++stats_.truncated; // larger than any datagram ENet makes: not a peer's
            continue;
        }
        const uint8_t* in = static_cast<const uint8_t*>(m.msg_hdr.msg_iov->iov_base);
        for (size_t i = 0, left = length; left > 0; ++i) {
            size_t part = std::min(left, buffers[i].dataLength);
            std::memcpy(buffers[i].data, in, part);
            in += part;
            left -= part;
        }
        if (address) {
            address->host = from.sin_addr.s_addr;
            address->port = ENET_NET_TO_HOST_16(from.sin_port);
        }
        return static_cast<int>(length);
    }
}

} // namespace bf

// The process's ENet socket calls: a socket with a batch active on this thread is served
// by the batch, every other by libenet.
extern "C" {

int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers, size_t bufferCount) {
    if (bf::DatagramBatch* batch = bf::DatagramBatch::ActiveFor(socket))
        return batch->Send(address, buffers, bufferCount);
    return bf::Lib().send(socket, address, buffers, bufferCount);
}

int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers, size_t bufferCount) {
    if (bf::DatagramBatch* batch = bf::DatagramBatch::ActiveFor(socket))
        return batch->Receive(address, buffers, bufferCount);
    return bf::Lib().receive(socket, address, buffers, bufferCount);
}

int enet_socket_wait(ENetSocket socket, enet_uint32* condition, enet_uint32 timeout) {
    if (bf::DatagramBatch* batch = bf::DatagramBatch::ActiveFor(socket))
        return batch->Wait(condition, timeout);
    return bf::Lib().wait(socket, condition, timeout);
}

} // extern "C"
