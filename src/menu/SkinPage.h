#pragma once
// The skin page: one card per skin (`listSkin`). Selecting a card shows the skin on the
// preview character and wears it ("SkinPlayer") when it is owned or on a running trial;
// hiding the page puts the worn skin back on the preview, so a skin only looked at goes.
// A scene singleton.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/RefList.h"
#include "platform/core/Static.h"

namespace bf {

class SkinInPage;

class SkinPage : public Component {
public:
    static constexpr int kSkinCount = 14;
    static inline StaticRef<SkinPage> Instance;

    int idSkin = 0; // the skin selected on the page
    RefList<SkinInPage> listSkin;

    // The stored "SkinPlayer"; an id outside 0..13 reads as skin 0.
    static int StoredSkin();

    // Sets Instance and binds every card to SetIDSkin.
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // The worn skin selected and highlighted, and every card's buttons from the store.
    void UpdateSkinPageUI();
    // Wears `id` when owned or on a running trial, then selects and previews it either way.
    void SetIDSkin(int id);

    static void Expose(FieldRegistry::Builder<SkinPage>& f);

private:
    void HighlightCard();
};

} // namespace bf
