#include "menu/MenuFields.h"

#include "menu/AdjustPositionItem.h"
#include "menu/BackgroundLogo.h"
#include "menu/GetPositionButton.h"
#include "menu/MainMenu.h"
#include "menu/Setting.h"
#include "menu/UIDrag.h"

namespace bf {

void RegisterMenuFields() {
    FieldRegistry::Expose<MainMenu>("MainMenu");
    FieldRegistry::Expose<BackgroundLogo>("BackgroundLogo");
    FieldRegistry::Expose<Setting>("Setting");
    FieldRegistry::Expose<UIDrag>("UIDrag");
    FieldRegistry::Expose<GetPositionButton>("GetPositionButton");
    FieldRegistry::Expose<AdjustPositionItem>("AdjustPositionItem");
}

} // namespace bf
