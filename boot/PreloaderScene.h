#pragma once
// The preloader scene as code: the boot object with every service that lives for the whole run,
// the preloader, and the loading indicator.
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace Preloading {

// The loading screen's ground: the window shows it from its first swap, before the scene is drawn.
inline constexpr engine::Color kSplashColor{6 / 255.0f, 171 / 255.0f, 95 / 255.0f, 1.0f};

void BuildPreloaderScene(engine::Scene& scene);

}  // namespace Preloading
