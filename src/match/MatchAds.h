#pragma once
// What a match asks of the advertising controller beyond the menu's calls. `AdManager`
// derives from it and sets `Instance`; until it exists every call is skipped, as a match
// without ads would.
#include "menu/MenuAds.h"

namespace bf {

class MatchAds : public MenuAds {
public:
    static inline StaticRef<MatchAds> Instance;

    virtual void DestroyBanner() = 0;
};

} // namespace bf
