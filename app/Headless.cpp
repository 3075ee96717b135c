#include "app/Headless.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace app {

int RunHeadless(const AppOptions& o) {
    engine::Runtime rt(o.seed.value_or(0x5EED5EEDULL));
    engine::Application::SetHeadless(true);
    int frames = o.frames > 0 ? o.frames : 60;
    rt.Run(frames, 1.0f / 60.0f);
    engine::Application::Quit();
    std::printf("pitchdash: ran %d frames headless\n", frames);
    return 0;
}

}  // namespace app
