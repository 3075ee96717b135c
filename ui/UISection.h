#pragma once
// A full-screen section of the interface (the main menu, the game). Showing activates its object,
// hiding deactivates it; sections with transitions override both.
#include "engine/core/Component.h"

namespace UI {

class UISection : public engine::Component {
public:
    virtual void Show();
    virtual void Hide();
    bool IsShown() const;
};

}  // namespace UI
