#include "menu/MenuFields.h"

#include "menu/AdjustPositionItem.h"
#include "menu/GetPositionButton.h"
#include "menu/Setting.h"
#include "menu/UIDrag.h"

namespace bf {

namespace {
template <class T>
void Expose(const char* name) {
    auto fields = FieldRegistry::Register<T>(name);
    T::Expose(fields);
}
} // namespace

void RegisterMenuFields() {
    Expose<Setting>("Setting");
    Expose<UIDrag>("UIDrag");
    Expose<GetPositionButton>("GetPositionButton");
    Expose<AdjustPositionItem>("AdjustPositionItem");
}

} // namespace bf
