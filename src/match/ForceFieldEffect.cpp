/*
 * Runs the shrinking zone as a small state machine on the master client and mirrors it on other
 * peers through three messages. Update first shows the clocks on this peer's HUD; the master then
 * sends round damage and scale, pulses the tint and, while the match plays, steps the round clock
 * and sends the clocks. Each sender compares with the value it sent last, so a steady state sends
 * nothing. Receivers write the very fields the master's steps work on, which lets TakeOver
 * continue from them.
 */
#include "match/ForceFieldEffect.h"

#include <cmath>

#include <fmt/format.h>

#include "match/GameManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

namespace msg = rpc::ForceFieldEffect;

// The number that tells SyncTime which clock a value belongs to, so sender and receiver have to
// agree on it.
constexpr int kCountdownType = 0, kCountdownShowType = 1, kRunningType = 2;

// Drops the fraction: 59.9 counts as 59.
int Whole(float seconds) { return static_cast<int>(seconds); }

} // namespace

// --- Lifecycle ----------------------------------------------------------------------------

void ForceFieldEffect::Awake() {
    view_ = GetComponent<NetworkView>();
    if (!view_)
        return;
    // Only the master client runs the zone.
    rpc::Receive<msg::SyncDamage>(*view_, this, &ForceFieldEffect::SyncDamage, rpc::Sender::Master);
    rpc::Receive<msg::SyncTime>(*view_, this, &ForceFieldEffect::SyncTime, rpc::Sender::Master);
    rpc::Receive<msg::SyncScaleForceField>(*view_, this, &ForceFieldEffect::SyncScaleForceField,
                                           rpc::Sender::Master);
}

void ForceFieldEffect::Start() {
    if (!renderer)
        renderer = gameObject().GetComponentInChildren<MeshRenderer>();
    // Measured here so that IsOutside has a radius before the first scale message arrives.
    radiusForceField = MeasureRadius();
    if (GameManager* match = GameManager::Instance)
        match->forceField = this;
}

void ForceFieldEffect::Update() {
    ShowCountdown();
    const bool runs = RunsZone();
    // Only the change from not running to running takes over. It has to come before
    // BroadcastRound, which writes damge from round: in the other order a new master still at
    // Round0 would reset the damage to 1 and lose the round it received.
    if (runs && !running_)
        TakeOver();
    running_ = runs;
    if (!runs)
        return;
    BroadcastRound();
    // Runs before the round clock, so a scale set by StepRoundClock goes out in the next frame.
    BroadcastScale();
    PulseTint();
    GameManager* match = GameManager::Instance;
    if (!match || match->statusGame != GameManager::StatusGame::Playing)
        return;
    if (StepRoundClock())
        BroadcastClocks();
}

float ForceFieldEffect::MeasureRadius() const {
    const Transform* edge = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    // Both positions are in world space, so the result follows the scale and must be measured
    // again after each change of it.
    return edge ? Vec3::Distance(transform().position(), edge->position()) : 0;
}

bool ForceFieldEffect::IsOutside(Vector3 position) const {
    return Vec3::Distance(position, transform().position()) > radiusForceField;
}

// --- The frame ----------------------------------------------------------------------------

bool ForceFieldEffect::RunsZone() const {
    const NetworkClient* client = engine().Get<NetworkClient>();
    return client && client->inRoom() && client->isMasterClient();
}

void ForceFieldEffect::TakeOver() {
    // The damages in kRounds are all different, so a received damage names its round: 10 gives
    // Round2. They are whole numbers, which a float holds exactly, so == is enough. Two rows with
    // the same damage would make the later one win.
    for (size_t i = 0; i < kRounds.size(); ++i)
        if (kRounds[i].damage == damge)
            round = static_cast<Round>(i);
    // The final round has no shrink, so a shrink clock left above 0 is ignored there.
    isRuningForceFiled = round != Round::Round4 && timeRuningForceFiled > 0;
}

// The countdown in the normal colour, written only when its whole second changes; the
// shrink display (15 minus the whole seconds shrunk) in the warning colour while the
// countdown shows 0. In the final round nothing moves and the shrink display is left at
// "00:15".
void ForceFieldEffect::ShowCountdown() {
    GameManager* match = GameManager::Instance;
    Text* text = match ? match->timeCountdownForceFieldText.Get() : nullptr;
    Image* icon = match ? match->iconForceFieldDamage.Get() : nullptr;
    const int s = Whole(timeCountdownShow);
    if (s != temp6) {
        if (s >= 0) {
            if (text)
                text->text = GameManager::ClockText(static_cast<float>(s));
            if (icon)
                icon->color = normalColor;
        }
        temp6 = s;
    }
    // During a shrink s stays 0 and this part writes the text: 4 whole seconds in, it shows
    // "00:11". When the next wait begins, r drops back to 0 while s is already above 0, so the
    // test on s keeps "00:15" from replacing the fresh countdown.
    const int r = Whole(timeRuningForceFiled);
    if (r != temp7) {
        if (s == 0) {
            if (text)
                text->text = GameManager::ClockText(static_cast<float>(kShrinkShown - r));
            if (icon)
                icon->color = warningColor;
        }
        temp7 = r;
    }
}

void ForceFieldEffect::BroadcastRound() {
    const RoundValues& row = kRounds[static_cast<size_t>(round)];
    damge = row.damage;
    // The final round leaves the last shrink's scales in place, since StepRoundClock does not use
    // them in that round.
    if (round != Round::Round4) {
        scaleA = row.scaleA;
        scaleB = row.scaleB;
    }
    // tempDamage starts at 0, which no row holds, so a peer running the zone for the first time
    // sends its damage at once.
    if (damge != tempDamage) {
        SyncDamage_RPC(damge);
        tempDamage = damge;
    }
}

void ForceFieldEffect::BroadcastScale() {
    const Vector3 scale = transform().localScale();
    if (scale.x != temp1) {
        // Child 0 moves with the scale, and IsOutside on this peer reads the stored radius.
        radiusForceField = MeasureRadius();
        SyncScaleForceField_RPC(scale.x);
        temp1 = scale.x;
    }
    if (scale.z != temp2) {
        radiusForceField = MeasureRadius();
        SyncScaleForceField_RPC(scale.x);
        temp2 = scale.z;
    }
}

// Opacity from min to max over maxTime and back over the next; one frame without a tint
// at the turn. Written to the shared material, so only the master's screen pulses.
void ForceFieldEffect::PulseTint() {
    time += Time::deltaTime();
    float opacity = 0;
    if (time <= maxTime) {
        // With opacity 0 to 255 and maxTime 1, the clock at 0.25 s gives 0.25, and on the way back
        // 1.5 s gives 0.5.
        opacity = min / 255 + (max - min) / 255 * time / maxTime;
    } else if (time <= 2 * maxTime) {
        opacity = max / 255 - (max - min) / 255 * (time - maxTime) / maxTime;
    } else {
        time = 0;
        return;
    }
    handle = {color.r, color.g, color.b, opacity};
    if (renderer && renderer->sharedMaterial())
        renderer->sharedMaterial()->SetColor("_TintColor", handle);
}

bool ForceFieldEffect::StepRoundClock() {
    if (!isRuningForceFiled) {
        // The last round keeps its size for good; both clocks are held at 0 and still offered to
        // BroadcastClocks, so other peers learn of it.
        if (round == Round::Round4) {
            timeCountdownShow = 0;
            timeRuningForceFiled = 0;
            return true;
        }
        if (timeCountdown < maxTimeCountdown) {
            // The remaining time is taken before the clock advances, so a wait of 60 s starts at a
            // full 60.
            timeCountdownShow = maxTimeCountdown - timeCountdown;
            timeCountdown += Time::deltaTime();
            timeRuningForceFiled = 0;
            return true;
        }
        timeCountdownShow = 0;
        // Continues below without returning, so the shrink takes its first step in the frame the
        // wait ends.
        isRuningForceFiled = true;
    }
    timeRuningForceFiled += Time::deltaTime();
    if (timeRuningForceFiled <= maxTimeRunningForceField) {
        // In Round0, 7.5 s into a 15 s shrink gives 9 + (7 - 9) * 0.5 = 8.
        const float s = scaleA + (scaleB - scaleA) * timeRuningForceFiled / maxTimeRunningForceField;
        transform().SetLocalScale({s, kScaleY, s});
        return true;
    }
    // The last frame of the shrink stopped a little short of 15 s: the round ends at its
    // own scale, not a fraction of a frame above it.
    transform().SetLocalScale({scaleB, kScaleY, scaleB});
    timeCountdown = 0;
    isRuningForceFiled = false;
    // Cannot pass Round4, because that round returns above before a shrink could start.
    // BroadcastRound picks up the new row in the next frame.
    round = static_cast<Round>(static_cast<int>(round) + 1);
    return false;
}

void ForceFieldEffect::BroadcastClocks() {
    // Whole seconds decide when to send, but the value sent keeps its fraction. A running clock
    // thus costs about one message a second, and a reset is sent when it changes the whole second.
    if (Whole(timeCountdown) != temp3) {
        SyncTime_RPC(timeCountdown, kCountdownType);
        temp3 = Whole(timeCountdown);
    }
    if (Whole(timeCountdownShow) != temp4) {
        SyncTime_RPC(timeCountdownShow, kCountdownShowType);
        temp4 = Whole(timeCountdownShow);
    }
    if (Whole(timeRuningForceFiled) != temp5) {
        SyncTime_RPC(timeRuningForceFiled, kRunningType);
        temp5 = Whole(timeRuningForceFiled);
    }
}

// --- Messages -----------------------------------------------------------------------------

void ForceFieldEffect::SyncDamage_RPC(float damageValue) {
    if (view_)
        rpc::Send<msg::SyncDamage>(*view_, damageValue);
}

void ForceFieldEffect::SyncDamage(int, float damageValue) {
    // Stored before the controller is looked for, because TakeOver derives the round from it even
    // if there is no HUD to update.
    damge = damageValue;
    GameManager* match = GameManager::Instance;
    if (!match)
        return;
    match->damageForceField = damageValue;
    if (match->damageForceFieldText)
        match->damageForceFieldText->text = fmt::format("{} HP", damageValue);
}

void ForceFieldEffect::SyncTime_RPC(float value, int type) {
    if (view_)
        rpc::Send<msg::SyncTime>(*view_, value, type);
}

void ForceFieldEffect::SyncTime(int, float value, int type) {
    if (type == kCountdownType)
        timeCountdown = value;
    else if (type == kCountdownShowType)
        timeCountdownShow = value;
    else
        timeRuningForceFiled = value;
}

void ForceFieldEffect::SyncScaleForceField_RPC(float scale) {
    if (view_)
        rpc::Send<msg::SyncScaleForceField>(*view_, scale);
}

void ForceFieldEffect::SyncScaleForceField(int, float scale) {
    const Vector3 current = transform().localScale();
    // The scale goes first: the radius is measured from where child 0 then stands.
    transform().SetLocalScale({scale, current.y, scale});
    radiusForceField = MeasureRadius();
}

void ForceFieldEffect::Expose(FieldRegistry::Builder<ForceFieldEffect>& f) {
    f.Field("round", &ForceFieldEffect::round)
        .Field("damge", &ForceFieldEffect::damge)
        .Field("radiusForceField", &ForceFieldEffect::radiusForceField)
        .Field("timeCountdown", &ForceFieldEffect::timeCountdown)
        .Field("timeCountdownShow", &ForceFieldEffect::timeCountdownShow)
        .Field("timeRuningForceFiled", &ForceFieldEffect::timeRuningForceFiled)
        .Field("isRuningForceFiled", &ForceFieldEffect::isRuningForceFiled)
        .Field("scale", [](const ForceFieldEffect& z) { return z.transform().localScale().x; });
}

} // namespace bf
