#pragma once
// The name panel's component. It opens at menu start until a name was chosen or
// generated ("FirstPlayername" is "OK"); a submitted name must have 3 to 12 characters,
// and closing the panel without one stores "PLAYER#" and a random number.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

class InputField;

class CreatorPlayername : public Component {
public:
    Ref<InputField> inputField;

    // Hides the panel once a name exists.
    void Start() override;
    // Stores the typed name and closes; a name too short or too long is ignored.
    void OnSubmit();
    // Closes, generating a name on a first run; an existing name stays.
    void OnCancel();

private:
    void Accept(const std::string& name);
};

} // namespace bf
