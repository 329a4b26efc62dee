#pragma once
// The cross-promotion popup of the menu's home page: one of the maker's other games at a
// time, its cover, name and store link (StoreLinks::kOtherGames, one cover and name per
// link). Each menu start shows the stored position and moves it on: +1, skipping 18,
// back to 0 past the last. A fresh install starts at the last cover; a stored position
// outside the list reads as 0.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Button;
class Image;
class Text;

class PopupAds : public Component {
public:
    std::vector<Color> listCover; // the covers, drawn as coloured plates
    std::vector<std::string> listNameGame;
    Ref<Image> coverImage;
    Ref<Text> nameGameText;
    Ref<Button> buttonLinkToGooglePlay;

    void Start() override;

    int shown() const { return shown_; }

    static void Expose(FieldRegistry::Builder<PopupAds>& f);

private:
    int shown_ = -1;
};

} // namespace bf
