/*
 * Keeps the shared table of rooms and the count of seats taken in each, so that choosing a room
 * and taking its seat are one step under the mutex. Reserve and TakeSeat hand out a seat already
 * counted; Promise may park it under a ticket, which Claim redeems or Expire gives back. Once
 * claimed, a seat stays counted until Vacate or Closed is called for its room.
 */
#include "server/Lobby.h"

#include <algorithm>

#include <fmt/format.h>

namespace bf {

// At least one worker is kept, so ReserveLocked has an element to pick when it looks for the least
// loaded.
Lobby::Lobby(int workers, int maxRooms, int maxPromisesPerAddress)
    : ports_(static_cast<size_t>(std::max(workers, 1)), 0), maxRooms_(maxRooms),
      maxPromisesPerAddress_(maxPromisesPerAddress) {}

void Lobby::SetPort(int worker, uint16_t port) {
    std::lock_guard lock(mutex_);
    ports_.at(static_cast<size_t>(worker)) = port;
}

uint16_t Lobby::port(int worker) const { return ports_.at(static_cast<size_t>(worker)); }

Lobby::Seat Lobby::Reserve(std::string name, const std::string& prefix, const std::string& appVersion,
                          wire::RoomOptions options, wire::ErrorCode* code) {
    std::lock_guard lock(mutex_);
    return ReserveLocked(std::move(name), prefix, appVersion, std::move(options), code);
}

// The caller must hold mutex_. TakeSeat comes here rather than to Reserve because std::mutex is
// not recursive and a second lock would deadlock.
Lobby::Seat Lobby::ReserveLocked(std::string name, const std::string& prefix, const std::string& appVersion,
                                 wire::RoomOptions options, wire::ErrorCode* code) {
    Seat seat;
    *code = wire::ErrorCode::Ok;
    // Checked before the name, so a full lobby answers TooManyRooms even when the name is also
    // taken.
    if (rooms_.size() >= static_cast<size_t>(maxRooms_)) {
        *code = wire::ErrorCode::TooManyRooms;
        return seat;
    }
    if (name.empty()) {
        // A client may already have chosen a name of this form, so serials are used up until one
        // is free.
        do
            name = fmt::format("{}-{}", prefix, nextSerial_++);
        while (rooms_.count(name));
    } else if (rooms_.count(name)) {
        *code = wire::ErrorCode::GameIdAlreadyExists;
        return seat;
    }
    std::vector<int> held(ports_.size(), 0);
    for (auto& [n, room] : rooms_)
        ++held[static_cast<size_t>(room.worker)];
    Room& room = rooms_[name];
    // On a tie the lowest index wins: with rooms held as {2, 1, 1} the new one goes to worker 1.
    room.worker = static_cast<int>(std::min_element(held.begin(), held.end()) - held.begin());
    room.appVersion = appVersion;
    // Copied here because the same options are moved into the seat below.
    room.options = options;
    room.serial = nextOrder_++;
    room.seats = 1;
    seat.worker = room.worker;
    seat.room = std::move(name);
    seat.create = true;
    seat.options = std::move(options);
    return seat;
}

void Lobby::SetFlags(const std::string& name, bool isOpen, bool isVisible) {
    std::lock_guard lock(mutex_);
    if (auto it = rooms_.find(name); it != rooms_.end()) {
        it->second.options.isOpen = isOpen;
        it->second.options.isVisible = isVisible;
    }
}

// Reaching zero seats does not remove the room; that takes Closed.
void Lobby::Vacate(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (auto it = rooms_.find(name); it != rooms_.end() && it->second.seats > 0)
        --it->second.seats;
}

void Lobby::Closed(const std::string& name) {
    std::lock_guard lock(mutex_);
    rooms_.erase(name);
}

size_t Lobby::roomCount() {
    std::lock_guard lock(mutex_);
    return rooms_.size();
}

bool Lobby::Fits(const Room& room, const Wanted& wanted) const {
    const wire::RoomOptions& o = room.options;
    if (room.appVersion != wanted.appVersion || !o.isOpen || !o.isVisible ||
        room.seats >= static_cast<int>(o.maxPlayers))
        return false;
    if (wanted.expectedMaxPlayers != 0 && wanted.expectedMaxPlayers != o.maxPlayers)
        return false;
    // Each expected property must be both listed in the lobby and equal in value; a property the
    // room has but does not list counts as a mismatch.
    for (const auto& [key, value] : wanted.expected) {
        // Matchmaking sees only what the room lists in the lobby.
        if (std::find(o.propertiesListedInLobby.begin(), o.propertiesListedInLobby.end(), key) ==
            o.propertiesListedInLobby.end())
            return false;
        auto it = o.customProperties.find(key);
        if (it == o.customProperties.end() || !(it->second == value))
            return false;
    }
    return true;
}

std::optional<Lobby::Seat> Lobby::TakeSeat(const Wanted& wanted, double random01, const wire::RoomOptions* create,
                                           const std::string& prefix, wire::ErrorCode* code) {
    std::lock_guard lock(mutex_);
    // The pointers stay valid because the lock is held and nothing is inserted or erased while
    // they are in use.
    std::vector<std::pair<const std::string*, Room*>> fits;
    for (auto& [name, room] : rooms_)
        if (Fits(room, wanted))
            fits.emplace_back(&name, &room);
    // With `create`, `code` must not be null, since ReserveLocked writes through it. A refusal
    // still returns a Seat, with an empty room name, so the caller has to look at `code`; when an
    // existing room is joined, `code` is left untouched.
    if (fits.empty() && create)
        return ReserveLocked({}, prefix, wanted.appVersion, *create, code);
    if (fits.empty())
        return std::nullopt;
    // Creation order first, as the serial and fill modes read it.
    std::sort(fits.begin(), fits.end(), [](auto& a, auto& b) { return a.second->serial < b.second->serial; });
    auto best = fits.front();
    switch (wanted.mode) {
    case wire::MatchmakingMode::SerialMatching: break;
    case wire::MatchmakingMode::FillRoom:
        // The strict comparison keeps the oldest room on a tie: seats of 2, 5 and 5 pick the
        // second.
        for (auto& f : fits)
            if (f.second->seats > best.second->seats)
                best = f;
        break;
    case wire::MatchmakingMode::RandomMatching:
        // With four rooms 0.5 gives index 2; the min keeps a random01 of exactly 1 inside the
        // list.
        best = fits[std::min(fits.size() - 1, static_cast<size_t>(random01 * static_cast<double>(fits.size())))];
        break;
    }
    ++best.second->seats;
    Seat seat;
    seat.worker = best.second->worker;
    seat.room = *best.first;
    return seat;
}

uint32_t Lobby::Promise(Seat seat, uint32_t address, double now) {
    std::lock_guard lock(mutex_);
    int kept = 0;
    for (auto& [t, p] : promised_)
        kept += p.address == address ? 1 : 0;
    if (kept >= maxPromisesPerAddress_) {
        Release(seat);
        return 0;
    }
    uint32_t ticket = 0;
    // Zero is skipped because it is the answer for a refusal.
    while (ticket == 0 || promised_.count(ticket))
        ticket = tickets_();
    promised_.emplace(ticket, Promised{std::move(seat), address, now + kSeatSeconds});
    return ticket;
}

// A wrong worker or address leaves the promise in place for its rightful client. The deadline is
// not tested here, so a late claim still succeeds until Expire has run.
std::optional<Lobby::Seat> Lobby::Claim(uint32_t ticket, int worker, uint32_t address) {
    std::lock_guard lock(mutex_);
    auto it = promised_.find(ticket);
    if (it == promised_.end() || it->second.seat.worker != worker || it->second.address != address)
        return std::nullopt;
    Seat seat = std::move(it->second.seat);
    promised_.erase(it);
    return seat;
}

// The caller must hold mutex_.
void Lobby::Release(const Seat& seat) {
    auto it = rooms_.find(seat.room);
    if (it == rooms_.end())
        return;
    if (seat.create)
        rooms_.erase(it); // only the name was reserved
    else if (it->second.seats > 0)
        --it->second.seats;
}

void Lobby::Expire(double now) {
    std::lock_guard lock(mutex_);
    for (auto it = promised_.begin(); it != promised_.end();) {
        // A promise made at 100 is released by the first call with `now` at 110 or later.
        if (it->second.expires > now) {
            ++it;
            continue;
        }
        Release(it->second.seat);
        it = promised_.erase(it);
    }
}

} // namespace bf
