/*
 * Gives access to the current runtime's own registry of render components.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/Runtime.h"

namespace engine {

RenderRegistry& RenderRegistry::Get() {
    return Runtime::Current().State<RenderRegistry>();
}

}  // namespace engine
