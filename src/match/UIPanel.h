#pragma once
// On each in-match panel (settings, results): its close button calls ClosePanel, which
// brings time back, hides the panel and lets the match run again.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"

namespace bf {

class UIPanel : public Component {
public:
    bool isNormalTimeScale = true; // closing sets the time scale back to 1

    // Time scale 1 (when isNormalTimeScale), the panel hidden, the freeze flag cleared
    // and, offline, the map shown again; then the click.
    void ClosePanel();

    static void Expose(FieldRegistry::Builder<UIPanel>& f);
};

// Sets the time scale to 1 at once and keeps it there each frame until it reads 1. The
// first step runs inside StartCoroutine, so time runs again even if the owner goes away
// in the same frame.
Coroutine RestoreNormalTimeScale();

} // namespace bf
