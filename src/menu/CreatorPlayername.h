#pragma once
// The name panel's component. It opens at menu start until a name was chosen or
// generated ("FirstPlayername" is "OK"); a submitted name, without the spaces around it,
// must have 3 to 12 characters and no control or format character (direction
// overrides, zero-width marks); closing the panel without one stores "PLAYER#" and a
// random number.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

class InputField;

class CreatorPlayername : public Component {
public:
    Ref<InputField> inputField;

    // Hides the panel once a name exists.
    void Start() override;
    // Stores the typed name, trimmed, and closes; a name that is not valid is ignored.
    void OnSubmit();
    // Closes, generating a name on a first run; an existing name stays.
    void OnCancel();

private:
    void Accept(const std::string& name);
};

} // namespace bf
