// Health and armor: the spawn set-up, the spawn protection, the one damage rule, the
// enemy volumes and the zone, the bars, death and what follows it (kill credit, kill
// feed, team score, removal and respawn).
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "character/EnemyAttacker.h"
#include "character/Player.h"
#include "character/SkillVolume.h"
#include "character/SkinPlayer.h"
#include "content/Layers.h"
#include "match/ForceFieldEffect.h"
#include "match/GameManager.h"
#include "match/MatchRoomSetup.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"
#include "profile/ProfileKeys.h"

namespace bf {

namespace {

using Mode = GameManager::ModeGame;

constexpr float kProtection = 4;   // seconds of spawn protection
constexpr float kBlink = 0.2f;     // body hidden, then shown, for this long each
constexpr float kBarWidth = 1215, kBarHeight = 60;

Mode ModeOf(const GameManager* match) { return match ? match->modeGame : Mode::Level; }

// Switching the collider off lets one attack volume hurt once; it stays harmless until something
// enables it again.
void SwitchOff(GameObject& go, bool box, bool sphere) {
    if (box)
        if (auto* c = go.GetComponent<BoxCollider>())
            c->SetEnabled(false);
    if (sphere)
        if (auto* c = go.GetComponent<SphereCollider>())
            c->SetEnabled(false);
}

// Accepts a null transform, so callers can pass a parent that may not exist.
template <class T>
T* On(Transform* t) {
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

} // namespace

// Works in a fixed order: decide whether this is the local player, keep or drop the scene parts
// that depend on it, set health, armor and skin, then announce the result. Each later part reads
// what an earlier one decided.
void Player::SpawnSetup() {
    GameManager* match = GameManager::Instance;
    auto* client = engine().Get<NetworkClient>();
    const bool master = client && client->isMasterClient();
    if (!isOnline()) {
        // Offline the local player is the one character of team 0 that is not a bot; online,
        // ownership of the view decides.
        isMainPlayer = idTeam == 0 && !isBot;
    } else if (!isBot) {
        isMainPlayer = view_ && view_->isMine();
        if (isMainPlayer)
            namePlayer = Prefs::Get(key::NamePlayer);
    } else if (master) {
        namePlayer = "PLAYER#" + std::to_string(Random::Range(0, 100000));
    }
    if (isMainPlayer) {
        if (match)
            match->mainPlayer = this;
        WireCamera();
        BindHud();
    } else {
        // Only the local player's mini-map camera and light are wanted, so other copies give
        // theirs up.
        if (miniMapCamera)
            engine().Destroy(miniMapCamera.Get());
        if (directionalLight)
            engine().Destroy(directionalLight.Get());
    }
    if (ModeOf(match) == Mode::BattleRoyale) {
        if (team1Mark)
            engine().Destroy(team1Mark.Get());
        if (team2Mark)
            engine().Destroy(team2Mark.Get());
    }

    if (isMainPlayer) {
        idSkin = skin_ ? skin_->StoredSkin() : 0;
        // Both levels raise a base of 100: health level 3 gives 130, armor level 3 gives 145.
        // Current value and maximum start equal.
        hp = maxHp = static_cast<float>(Prefs::Get(key::LevelHP) * 10 + 100);
        armor = maxArmor = static_cast<float>(Prefs::Get(key::LevelArmor) * 15 + 100);
    } else if (isBot) {
        hp = maxHp = armor = maxArmor = 100;
        if (isOnline() && master && match) {
            const std::vector<int>& team = idTeam == 0 ? match->listIDSkinTeam1 : match->listIDSkinTeam2;
            // At most the first five skins of the team's list are drawn from; the empty test above
            // keeps the index valid.
            if (ModeOf(match) == Mode::Deathmatch && !team.empty())
                idSkin = team[static_cast<size_t>(Random::Range(0, std::min<int>(5, static_cast<int>(team.size()))))];
            else if (ModeOf(match) == Mode::BattleRoyale)
                idSkin = Random::Range(0, SkinPlayer::kSkinCount);
        }
    }
    if (isBot && ModeOf(match) == Mode::Deathmatch && body_)
        engine().Destroy(body_.Get()); // bots walk the navigation mesh

    // Every peer learns the look, name and team from whoever decides them.
    if (isOnline() && isAuthority() && view_) {
        // The skin id goes through ValidId before it is sent, and 0 stands in when there is no
        // skin component.
        rpc::Send<rpc::Player::SetSkin>(*view_, skin_ ? skin_->ValidId(idSkin) : 0);
        rpc::Send<rpc::Player::SyncNamePlayerAndID>(*view_, namePlayer, idTeam);
    } else if (!isOnline() && skin_) {
        skin_->SetSkinInGameplay(idSkin);
    }
}

// Runs on every copy until the latch onceTimeImmortal closes. Two timers are at work: timeImmortal
// measures the whole protection, timeEffect one blink cycle.
void Player::StepProtection() {
    if (!onceTimeImmortal)
        return;
    const float dt = Time::deltaTime();
    timeImmortal += dt;
    if (timeImmortal <= kProtection) {
        isImmortal = true;
        // One cycle: below 0.2 s the effect shows and the body is hidden, from 0.2 to 0.4 s the
        // reverse, and the next frame only restarts the timer.
        timeEffect += dt;
        if (timeEffect < kBlink) {
            if (immortalEffect)
                immortalEffect->SetActive(true);
            if (skinMeshPlayer)
                skinMeshPlayer->SetActive(false);
        } else if (timeEffect < 2 * kBlink) {
            if (immortalEffect)
                immortalEffect->SetActive(false);
            if (skinMeshPlayer)
                skinMeshPlayer->SetActive(true);
        } else {
            timeEffect = 0;
        }
        return;
    }
    // The protection can run out in the hidden half of a blink, so the body is shown again
    // whatever the phase was.
    if (immortalEffect)
        immortalEffect->SetActive(false);
    if (skinMeshPlayer)
        skinMeshPlayer->SetActive(true);
    isImmortal = false;
    onceTimeImmortal = false;
}

// Armor takes half of the damage and health a fifth; what the armor cannot cover of its
// half comes back doubled. So a little armor left costs more health than none.
void Player::ApplyDamage(float d) {
    // Here a is the armor left and b the health share. A hit of 40 on armor 100 leaves armor 80
    // and costs 8 health. On armor 10, a is -10, so health loses 8 + 20 = 28. On armor 2, a is -18
    // and the loss is 8 + 36 = 44, against 40 with no armor.
    const float a = armor + d * -50 / 100;
    const float b = d * 20 / 100;
    if (a >= 0) {
        armor = a;
        hp -= b;
    } else if (armor != 0) {
        armor = 0;
        hp -= b + a * -100 / 50;
    } else {
        hp -= d;
    }
}

void Player::TakeHit(float damage, Player* shooter, int idGun, bool headshot) {
    if (isImmortal || isDeath)
        return;
    ApplyDamage(damage);
    // The first fatal hit keeps the credit: further hits before the death is detected find
    // playerKill set and leave the killer, gun and headshot as they are.
    if (hp <= 0 && !playerKill) {
        playerKill = shooter;
        idGunKill = idGun;
        isHeadshot = headshot;
    }
    PlayHit(0.4f);
    GameManager* match = GameManager::Instance;
    if (isMainPlayer && match)
        match->PlayBloodScreen();
}

// Online the animation goes out as a message instead of being played directly here.
void Player::PlayHit(float time) {
    if (isOnline() && view_)
        rpc::Send<rpc::Player::PlayAnimation>(*view_, "Hit", 1, time);
    else if (animator_)
        animator_->Play("Hit", 1, time);
}

// Takes no shooter and records no killer, so a death by a volume alone is reported with the victim
// as its own killer.
void Player::TakeVolumeDamage(float damage) {
    PlayHit(0.4f);
    if (GameManager* match = GameManager::Instance)
        match->PlayBloodScreen();
    ApplyDamage(damage);
}

// Enemy attack volumes hurt the local player whatever the protection.
void Player::EnterEnemyVolume(Collider* other) {
    if (!isMainPlayer || isDeath || !other)
        return;
    GameObject& volume = other->gameObject();
    Transform* parent = volume.transform().parent();
    const std::string& tag = volume.tag();
    if (tag == tag::AttackBox) {
        // The collider goes off before the attacker is looked up, so the volume is spent even when
        // no attacker is found.
        SwitchOff(volume, true, false);
        if (auto* enemy = On<EnemyAttacker>(parent))
            TakeVolumeDamage(enemy->damageAttack);
    } else if (tag == tag::SkillBox) {
        SwitchOff(volume, true, true);
        if (auto* enemy = On<EnemyAttacker>(parent))
            TakeVolumeDamage(enemy->damageSkill);
    } else if (tag == tag::SkillBoxCrab) {
        SwitchOff(volume, true, false);
        // This volume sits one level deeper, so the attacker is on the grandparent.
        if (auto* enemy = On<EnemyAttacker>(parent ? parent->parent() : nullptr))
            TakeVolumeDamage(enemy->damageSkill);
    } else if (tag == tag::SkillBoxSeparate) {
        SwitchOff(volume, true, true);
        // A separate volume carries its own damage and needs no enemy above it.
        if (auto* skill = volume.GetComponent<SkillVolume>())
            TakeVolumeDamage(skill->damage);
    }
}

void Player::OnTriggerStay(Collider* other) {
    if (!isMainPlayer || isDeath || !other)
        return;
    // The timer starts at 1, so the first contact can hurt at once; after that more than 0.2 s
    // must add up between hits.
    timeDamageLoop += Time::deltaTime();
    if (timeDamageLoop <= 0.2f)
        return;
    if (other->gameObject().tag() == tag::SkillBoxLoop)
        if (auto* skill = other->gameObject().GetComponent<SkillVolume>())
            TakeVolumeDamage(skill->damage);
    timeDamageLoop = 0;
}

// Once a second outside the zone: the zone's damage, which armor does not absorb.
void Player::StepZone() {
    // Only the authority lowers the health here; StepBars then sends the new value to the other
    // peers.
    if (!isAuthority() || hp <= 0)
        return;
    timeReduceHP += Time::deltaTime();
    GameManager* match = GameManager::Instance;
    if (timeReduceHP <= 1 || !match)
        return;
    if (!forceField) {
        // The timer is not reset on this way out, so the next frame comes straight back here. In a
        // match without a zone the field stays null and the step ends here.
        forceField = match->forceField; // and the test waits for the next frame
        return;
    }
    if (forceField->IsOutside(transform().position())) {
        // May take hp below zero; StepDeathDetection, later in the same frame, brings it back to
        // 0.
        hp -= match->damageForceField;
        PlayHit(0.4f);
        if (isMainPlayer)
            match->PlayBloodScreen();
    }
    timeReduceHP = 0;
}

void Player::ShowBar(RectTransform* bar, float value, float maximum) {
    if (!bar)
        return;
    // Health 65 of 130 gives half the width, 607.5, and the text "65/130". Negative values show as
    // 0, fractions are cut off in the text, and a maximum of 0 gives an empty bar instead of a
    // division by zero.
    const float shown = std::max(0.0f, value);
    bar->sizeDelta = {Mathf::Lerp(0, kBarWidth, maximum > 0 ? shown / maximum : 0), kBarHeight};
    Transform* parent = bar->transform().parent();
    if (GameObject* label = ChildAt(parent ? &parent->gameObject() : nullptr, 1))
        if (auto* text = label->GetComponent<Text>())
            text->text = fmt::format("{}/{}", static_cast<int>(shown), static_cast<int>(maximum));
}

void Player::StepBars() {
    if (!isAuthority())
        return;
    // Sends and redraws only on a change. tempHP starts at 0, so the spawn value goes out on the
    // first pass. This runs before the death detection: a hit that leaves -12 is sent as -12, and
    // the corrected 0 follows in the next frame.
    if (hp != tempHP) {
        if (isOnline() && view_)
            rpc::Send<rpc::Player::SyncHP>(*view_, hp);
        if (isMainPlayer)
            ShowBar(hpBar.Get(), hp, maxHp);
        tempHP = hp;
    }
    if (armor != tempSP) {
        if (isOnline() && view_)
            rpc::Send<rpc::Player::SyncSP>(*view_, armor);
        if (isMainPlayer)
            ShowBar(spBar.Get(), armor, maxArmor);
        tempSP = armor;
    }
}

void Player::StepDeathDetection() {
    if (hp > 0)
        return;
    // Set on every frame and every copy, ahead of the latch, so later losses cannot leave a dead
    // character below zero.
    hp = 0;
    if (!onceTimeHpDeath)
        return;
    onceTimeHpDeath = false;
    GameManager* match = GameManager::Instance;
    if (!isOnline()) {
        // Offline no message is needed: the flag is set directly and the match ends as lost.
        isDeath = true;
        if (match) {
            match->statusGame = GameManager::StatusGame::End;
            match->isOfflineWin = false;
        }
        return;
    }
    // The latch is closed by now on every copy, but only the authority announces the death, so it
    // is sent once.
    if (!isAuthority() || !view_)
        return;
    // A killer that was never recorded, or was removed since, reports the victim as its
    // own killer (no one is credited); the other team still scores.
    Player* killer = playerKill.Get();
    // Falling back to this character also guarantees a view for the viewID call below, since view_
    // was tested above.
    if (!killer || !killer->view())
        killer = this;
    playerKill = killer;
    rpc::Send<rpc::Player::SetDeath>(*view_, killer->view()->viewID(), isHeadshot);
}

// Called on every frame while dead. The removal waits on timeSpawn and runs once through removed_;
// the kill credit runs once, on the first dead frame, through onceTimeDeath.
void Player::StepDeathAftermath() {
    GameManager* match = GameManager::Instance;
    auto* client = engine().Get<NetworkClient>();
    if (animator_)
        animator_->SetBool("Death_b", true);
    if (isOnline() && !removed_) {
        timeSpawn += Time::deltaTime();
        const bool owner = isMainPlayer && view_ && view_->isMine();
        const bool masterBot = isBot && client && client->isMasterClient();
        // The owner's character stays for 3 s and a bot for 2 s, each removed by the peer in
        // charge of it.
        if ((owner && timeSpawn > 3) || (masterBot && timeSpawn > 2)) {
            removed_ = true;
            // Detached before the removal, so that the light is not destroyed along with the
            // character.
            if (owner && ModeOf(match) == Mode::BattleRoyale && directionalLight)
                directionalLight->transform().SetParent(nullptr, true);
            // Must come before the Destroy below, while the character and its guns are still
            // there.
            if (weaponHalf.remove)
                (this->*weaponHalf.remove)();
            if (client)
                client->Destroy(&gameObject());
            // In deathmatch the owner asks for a new character of the same team; in the other
            // modes none is asked for here.
            if (owner && ModeOf(match) == Mode::Deathmatch)
                if (auto* room = engine().FindObjectOfType<MatchRoomSetup>())
                    room->SpawnPlayerDeathmatch(idTeam);
        }
    }
    if (onceTimeDeath) {
        onceTimeDeath = false;
        CreditKill();
    }
}

// Runs on every peer for its own copy of the victim. The reward goes to the peer whose main player
// is the killer, the announcement and team score come from the victim's authority, so each happens
// once.
void Player::CreditKill() {
    GameManager* match = GameManager::Instance;
    if (!match || !isOnline())
        return;
    Player* killer = playerKill.Get();
    // On the killer's peer only.
    if (!isMainPlayer && killer && killer != this && match->mainPlayer.Get() == killer) {
        // A headshot brings 12 money, another kill 5. A victim that is its own killer brings
        // nothing.
        match->HandleShowKillUI(isHeadshot ? 1 : 0);
        match->money += isHeadshot ? 12 : 5;
        killer->numberKill += 1;
        match->kill = killer->numberKill;
    }
    auto* client = engine().Get<NetworkClient>();
    // The same peers as in isAuthority: the owner for a player, the master client for a bot.
    const bool sender = (isMainPlayer && view_ && view_->isMine()) || (isBot && client && client->isMasterClient());
    if (!sender)
        return;
    // The killer may have been removed by now; the victim's own name then takes its place.
    const std::string killerName = killer ? killer->namePlayer : namePlayer;
    match->ShowKillNotification_RPC(match->KillNotificationType(idTeam), killerName, namePlayer, idGunKill);
    // In battle royale the local player's death ends the game for this peer, while a bot's death
    // does not.
    if (isMainPlayer && ModeOf(match) == Mode::BattleRoyale)
        match->statusGame = GameManager::StatusGame::End;
    // The victim's team is passed, not the killer's, so the count also works without a recorded
    // killer.
    if (ModeOf(match) == Mode::Deathmatch)
        match->CountTeamKill(idTeam);
}

} // namespace bf
