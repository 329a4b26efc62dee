#include "menu/CreatorPlayername.h"

#include "menu/MainMenu.h"
#include "menu/SoundManager.h"
#include "platform/core/Random.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "profile/Prefs.h"

namespace bf {

void CreatorPlayername::Start() {
    if (Prefs::Get(key::FirstPlayername))
        gameObject().SetActive(false);
}

void CreatorPlayername::OnSubmit() {
    if (!inputField)
        return;
    const std::string name = inputField->text();
    const int length = Utf8::Length(name);
    if (length < 3 || length > 12)
        return;
    Prefs::Set(key::FirstPlayername, true);
    gameObject().SetActive(false);
    Accept(name);
    SoundManager::Click();
}

void CreatorPlayername::OnCancel() {
    if (!Prefs::Get(key::FirstPlayername)) {
        Accept("PLAYER#" + std::to_string(Random::Range(0, 100000)));
        Prefs::Set(key::FirstPlayername, true);
    }
    gameObject().SetActive(false);
    SoundManager::Click();
}

void CreatorPlayername::Accept(const std::string& name) {
    Prefs::Set(key::NamePlayer, name);
    if (MainMenu::Instance && MainMenu::Instance->namePlayerText)
        MainMenu::Instance->namePlayerText->text = name;
}

} // namespace bf
