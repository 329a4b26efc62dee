/*
 * Runs the choice of a spawn spot. Awake builds the button list and locks it, Update looks for the
 * local identity record, and finding it unlocks the spots still free. A tap then marks the spot,
 * locks the whole map, stores the choice in the record and tells the other peers, whose receiver
 * marks the same spot. Spot ids are child indices, so listButton and taken_ must keep the same
 * size and order.
 */
#include "match/ListSpawnPosition.h"

#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bf {

namespace msg = rpc::ListSpawnPosition;

// The buttons are wired at creation, so that a spot taken on another peer before this
// map's first frame is marked too.
void ListSpawnPosition::Awake() {
    view_ = GetComponent<NetworkView>();
    if (view_)
        rpc::Receive<msg::HandleButtonSpawnPosition>(*view_, this, &ListSpawnPosition::HandleButtonSpawnPosition,
                                                     [this] { return SpawnPositionCount(); });
    listButton.clear();
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Button* button = t.GetChild(i)->gameObject().GetComponent<Button>();
        // A child without a button still gets its null entry, so that the later ids keep matching
        // the child order.
        listButton.emplace_back(button);
        if (!button)
            continue;
        if (Transform* marker = button->transform().childCount() > 0 ? button->transform().GetChild(0) : nullptr)
            marker->gameObject().SetActive(false);
        button->SetInteractable(false);
        button->onClick.AddListener(this, &ListSpawnPosition::ButtonSpawnPosition, i);
    }
    // Sized with the list, because Mark writes taken_ at an id that was checked against listButton
    // alone.
    taken_.assign(listButton.size(), false);
}

void ListSpawnPosition::Start() { Instance = this; }

void ListSpawnPosition::Update() {
    if (myInforPlayer)
        return;
    // The search goes through the scene's identity records, so it runs about once a second instead
    // of each frame, and stops once the record is found.
    time += Time::deltaTime();
    if (time > 1.0f) {
        time = 0;
        FindLocalIdentity();
    }
}

// The master owns the bots' records too: the own record is the one that is mine and no bot's.
void ListSpawnPosition::FindLocalIdentity() {
    for (MatchIdentity* record : engine().FindObjectsOfType<MatchIdentity>()) {
        const NetworkView* v = record->GetComponent<NetworkView>();
        if (record->isBot || !v || !v->isMine())
            continue;
        myInforPlayer = record;
        isReadyForSelectButton = true;
        // A spot marked as taken before the record was found stays locked.
        for (size_t i = 0; i < listButton.size(); ++i)
            if (listButton[i] && !taken_[i])
                listButton[i]->SetInteractable(true);
        return;
    }
}

Button* ListSpawnPosition::ButtonAt(int id) const {
    return id >= 0 && id < SpawnPositionCount() ? listButton[static_cast<size_t>(id)].Get() : nullptr;
}

void ListSpawnPosition::Mark(int id, Color color) {
    Button* button = ButtonAt(id);
    if (!button)
        return;
    // Remembered apart from the button's own state, since before the record is found the free
    // buttons are locked too and could not be told from the taken ones.
    taken_[static_cast<size_t>(id)] = true;
    if (Transform* marker = button->transform().childCount() > 0 ? button->transform().GetChild(0) : nullptr) {
        marker->gameObject().SetActive(true);
        if (Image* image = marker->gameObject().GetComponent<Image>())
            image->color = color;
    }
    button->SetInteractable(false);
    button->colors.disabledColor = Color::White();
}

void ListSpawnPosition::ButtonSpawnPosition(int id) {
    // isDone makes the choice final: a second tap or call changes nothing and sends nothing.
    if (!isReadyForSelectButton || isDone || !myInforPlayer || !ButtonAt(id))
        return;
    // Painted here directly in the player's colour, as the receiver uses enemyColor for whatever
    // it is told.
    Mark(id, playerColor);
    for (const Ref<Button>& button : listButton)
        if (button)
            button->SetInteractable(false);
    myInforPlayer->SetIDSpawnPosition_RPC(id);
    if (view_)
        rpc::Send<msg::HandleButtonSpawnPosition>(*view_, id);
    isDone = true;
}

// Does not look at isDone or isReadyForSelectButton, so a bot's spot can be marked before or after
// the local player has chosen. It marks and announces the spot but leaves the bot's identity
// record alone.
void ListSpawnPosition::ButtonSpawnPositionForBot(int id) {
    if (!ButtonAt(id))
        return;
    Mark(id, enemyColor);
    if (view_)
        rpc::Send<msg::HandleButtonSpawnPosition>(*view_, id);
}

void ListSpawnPosition::HandleButtonSpawnPosition(int, int id) { Mark(id, enemyColor); }

void ListSpawnPosition::Expose(FieldRegistry::Builder<ListSpawnPosition>& f) {
    f.Field("isReadyForSelectButton", &ListSpawnPosition::isReadyForSelectButton)
        .Field("isDone", &ListSpawnPosition::isDone);
}

} // namespace bf
