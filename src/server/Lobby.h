#pragma once
// The one lobby of a server with several workers: every worker's rooms as matchmaking
// sees them, and the seats taken in them. A seat is taken under the lobby's lock, so
// joins racing on different workers can never overfill a room; a seat in a room on
// another worker is promised to the client under a ticket it claims there. Workers call
// it from their own threads.
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/NetValue.h"
#include "platform/net/WireMessages.h"

namespace bf {

class Lobby {
public:
    // What a seat is for: joining the room `room`, or creating it with `options`.
    struct Seat {
        int worker = 0;
        std::string room;
        bool create = false;
        wire::RoomOptions options; // create only
        wire::MsgType request = wire::MsgType::JoinRandom;
        NetProperties properties;  // the player's, carried to the other worker
    };
    // What a request may join: matchmaking's rules of ServerRoom::Matches.
    struct Wanted {
        std::string appVersion;
        NetProperties expected;
        uint8_t expectedMaxPlayers = 0;
        wire::MatchmakingMode mode = wire::MatchmakingMode::FillRoom;
    };

    Lobby(int workers, int maxRooms, int maxPromisesPerAddress);

    int workers() const { return static_cast<int>(ports_.size()); }
    void SetPort(int worker, uint16_t port);
    uint16_t port(int worker) const;

    // --- Rooms, kept by the worker that holds them --------------------------------------
    // Enters a room to be created on the worker holding fewest rooms, its creator seated,
    // and returns that seat; matchmaking sees the room at once, so that a join racing the
    // create finds it. `code` is Ok, or TooManyRooms or GameIdAlreadyExists. An empty
    // name is made from `prefix`, a dash and a serial number.
    Seat Reserve(std::string name, const std::string& prefix, const std::string& appVersion,
                 wire::RoomOptions options, wire::ErrorCode* code);
    void SetFlags(const std::string& name, bool isOpen, bool isVisible);
    // A member left (or a seat was not used).
    void Vacate(const std::string& name);
    // The room closed, or a reserved name was not used.
    void Closed(const std::string& name);
    size_t roomCount();

    // --- Seats ---------------------------------------------------------------------------
    // Takes a seat in the room matchmaking picks for `wanted`, on any worker; its name
    // and worker, or nothing when none fits. With `create`, a room of those options is
    // reserved instead when none fits, in the same step (see Reserve).
    std::optional<Seat> TakeSeat(const Wanted& wanted, double random01, const wire::RoomOptions* create = nullptr,
                                 const std::string& prefix = {}, wire::ErrorCode* code = nullptr);
    // Keeps `seat` for a client moving to `seat.worker` from `address`; the ticket, or 0
    // (and the seat given back) when that address already has its maximum of seats kept,
    // so that no client can hold rooms full of seats it never takes. An unclaimed one is
    // released after kSeatSeconds.
    uint32_t Promise(Seat seat, uint32_t address, double now);
    // The seat promised under `ticket` to a client from `address` on `worker`, taken.
    std::optional<Seat> Claim(uint32_t ticket, int worker, uint32_t address);
    // Releases the promises that were not claimed in time.
    void Expire(double now);
    static constexpr double kSeatSeconds = 10;

private:
    struct Room {
        int worker = 0;
        std::string appVersion;
        wire::RoomOptions options;
        uint64_t serial = 0;
        int seats = 0; // members and promised seats
    };
    struct Promised {
        Seat seat;
        uint32_t address = 0;
        double expires = 0;
    };
    bool Fits(const Room& room, const Wanted& wanted) const;
    Seat ReserveLocked(std::string name, const std::string& prefix, const std::string& appVersion,
                       wire::RoomOptions options, wire::ErrorCode* code);
    void Release(const Seat& seat);

    std::mutex mutex_;
    std::vector<uint16_t> ports_;
    int maxRooms_;
    int maxPromisesPerAddress_;
    uint64_t nextSerial_ = 1; // of room names
    uint64_t nextOrder_ = 1;  // of rooms, for serial matching
    std::unordered_map<std::string, Room> rooms_;
    std::unordered_map<uint32_t, Promised> promised_;
    std::mt19937 tickets_{std::random_device{}()};
};

} // namespace bf
