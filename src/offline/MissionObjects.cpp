/*
 * Gives the objects of an offline root their behaviour by position and by name. The root's
 * children 0, 1 and 2 are groups whose members become protected objects, captives and portals;
 * from child 3 on, a child is taken as a supply prop by its name. A missing group is passed over.
 * `id` and `type` are written right after the component is added, because the components' Start
 * reads them.
 */
#include "offline/MissionObjects.h"

#include <string_view>

#include "character/CharacterAnimator.h"
#include "character/FigurePoser.h"
#include "offline/Cage.h"
#include "offline/Captive.h"
#include "offline/Portal.h"
#include "offline/ProtectObject.h"
#include "offline/SupportProp.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"

namespace bf {

namespace {
constexpr std::string_view kSupportPrefix = "SupportProp ";
}

void MakeCaptive(GameObject& captive) {
    captive.AddComponent<Animator>()->SetController(CharacterController());
    captive.AddComponent<FigurePoser>();
    auto* agent = captive.AddComponent<NavMeshAgent>();
    agent->SetRadius(0.4f);
    agent->SetHeight(1.9f);
    agent->SetSpeed(0);
    captive.AddComponent<Captive>();
    if (GameObject* cage = ChildAt(&captive, 1))
        cage->AddComponent<Cage>();
}

void AttachMissionComponents(GameObject& root) {
    Transform& r = root.transform();
    if (GameObject* group = ChildAt(&root, 0))
        for (int i = 0; i < group->transform().childCount(); ++i)
            ChildAt(group, i)->AddComponent<ProtectObject>()->id = i;
    if (GameObject* group = ChildAt(&root, 1))
        for (int i = 0; i < group->transform().childCount(); ++i)
            MakeCaptive(*ChildAt(group, i));
    if (GameObject* group = ChildAt(&root, 2))
        for (int i = 0; i < group->transform().childCount(); ++i)
            if (GameObject* portal = ChildAt(group, i, 1))
                portal->AddComponent<Portal>();
    for (int i = 3; i < r.childCount(); ++i) {
        GameObject& prop = r.GetChild(i)->gameObject();
        if (!prop.name().starts_with(kSupportPrefix))
            continue;
        auto* supply = prop.AddComponent<SupportProp>();
        // "SupportProp Ammo" leaves "Ammo" after the prefix and gives an ammunition prop; any
        // other ending, even "SupportProp Ammo 2", gives a health prop.
        supply->type = prop.name().substr(kSupportPrefix.size()) == "Ammo" ? SupportProp::Type::Ammo
                                                                           : SupportProp::Type::HP;
    }
}

} // namespace bf
