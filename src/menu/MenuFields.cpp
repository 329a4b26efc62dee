/*
 * Publishes the menu components' exported fields to the field registry, each type under the string
 * that names it there. The component headers are included because every Expose call needs the full
 * class.
 */
#include "menu/MenuFields.h"

#include "menu/AdjustPositionItem.h"
#include "menu/BackgroundLogo.h"
#include "menu/GetPositionButton.h"
#include "menu/LoadoutPage.h"
#include "menu/MainMenu.h"
#include "menu/ObjectRotateScale.h"
#include "menu/Setting.h"
#include "menu/SkinInPage.h"
#include "menu/SkinPage.h"
#include "menu/UIDrag.h"
#include "menu/WeaponInPage.h"

namespace bf {

// A field added to a listed component goes into that class's own Expose; a new component needs its
// include and a line here.
void RegisterMenuFields() {
    FieldRegistry::Expose<MainMenu>("MainMenu");
    FieldRegistry::Expose<BackgroundLogo>("BackgroundLogo");
    FieldRegistry::Expose<Setting>("Setting");
    FieldRegistry::Expose<UIDrag>("UIDrag");
    FieldRegistry::Expose<GetPositionButton>("GetPositionButton");
    FieldRegistry::Expose<AdjustPositionItem>("AdjustPositionItem");
    FieldRegistry::Expose<LoadoutPage>("LoadoutPage");
    FieldRegistry::Expose<WeaponInPage>("WeaponInPage");
    FieldRegistry::Expose<SkinPage>("SkinPage");
    FieldRegistry::Expose<SkinInPage>("SkinInPage");
    FieldRegistry::Expose<ObjectRotateScale>("ObjectRotateScale");
}

} // namespace bf
