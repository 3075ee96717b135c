/*
 * Finds the pitch template and keeps it in state held by the current runtime. Bootstrap and
 * FieldTemplate can come in either order, because the getter runs the lookup itself while none has
 * succeeded.
 */
#include "pitch/FieldBootstrap.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace GameField {

namespace {
struct BootstrapState {
    const engine::Template* fieldTemplate = nullptr;
    bool initialized = false;
    bool warned = false;
};
BootstrapState& S() {
    return engine::Runtime::Current().State<BootstrapState>();
}
}  // namespace

void FieldBootstrap::Bootstrap() {
    BootstrapState& s = S();
    if (s.initialized) return;
    s.fieldTemplate = engine::TemplateLibrary::Find(kTemplatePath);
    if (!s.fieldTemplate) {
        if (!s.warned)
            engine::Log::Error(std::string("FieldBootstrap: no built-in template \"") + kTemplatePath + "\"");
        s.warned = true;
        return;
    }
    // Reached only after a successful lookup, so a missing template is searched for again on the
    // next call, with the error logged just once.
    s.initialized = true;
}

const engine::Template* FieldBootstrap::FieldTemplate() {
    if (!S().initialized) Bootstrap();
    return S().fieldTemplate;
}

bool FieldBootstrap::Initialized() {
    return S().initialized;
}

}  // namespace GameField
