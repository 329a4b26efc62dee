#include "menu/MenuFields.h"

#include "menu/BackgroundLogo.h"
#include "menu/MainMenu.h"

namespace bf {

void RegisterMenuFields() {
    FieldRegistry::Expose<MainMenu>("MainMenu");
    FieldRegistry::Expose<BackgroundLogo>("BackgroundLogo");
}

} // namespace bf
