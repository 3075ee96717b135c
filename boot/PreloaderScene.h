#pragma once
// The preloader scene as code: the boot object with every service that lives for the whole run,
// the preloader, and the loading indicator.
#include "engine/core/Scene.h"

namespace Preloading {

void BuildPreloaderScene(engine::Scene& scene);

}  // namespace Preloading
