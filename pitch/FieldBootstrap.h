#pragma once
// Loads the pitch template once, at start-up, from the built-in resources.
#include "engine/core/Template.h"

namespace GameField {

class FieldBootstrap {
public:
    static constexpr const char* kTemplatePath = "Fields/Field";
    // Run by the start-up hook; again later (when the template was missing then) it tries again.
    static void Bootstrap();
    // The pitch template (looked up on first use if the start-up hook has not run); null if missing.
    static const engine::Template* FieldTemplate();
    static bool Initialized();
};

}  // namespace GameField
