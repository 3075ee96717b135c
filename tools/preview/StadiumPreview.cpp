/*
 * Turns a command line into a list of views, renders each in a hidden window and writes it as a
 * PNG. RunPreview chooses the views and stops at the first that fails; RenderStadium makes one
 * picture and can be called without the command line. Within it the work happens in two callbacks
 * of the game loop: onStart builds the scene and applies the options, and onFrame takes the
 * picture, both writing to locals that are read once the loop has returned.
 */
#include "tools/preview/StadiumPreview.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/GameLoop.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/Screenshot.h"
#include "engine/core/Runtime.h"
#include "framework/Hub.h"
#include "tools/preview/StadiumScene.h"

namespace Tools {

PreviewShot RenderStadium(const PreviewOptions& p) {
    // A runtime of its own, so pictures made one after another do not share a scene.
    engine::Runtime runtime;
    PreviewShot shot;
    engine::GameLoopOptions o;
    o.window.offscreen = true;
    o.window.hidden = true;
    o.window.vsync = false;
    o.window.width = p.width;
    o.window.height = p.height;
    o.maxFrames = p.frames;
    o.fixedDeltaTime = 1.0f / 60.0f;
    o.limitFrameRate = false;
    // Stays null if the loop ends before onStart, which is how the result below tells that nothing
    // was rendered.
    engine::GLRenderer* renderer = nullptr;
    // Declared after the runtime, so it is destroyed before the runtime in which its objects were
    // created.
    std::unique_ptr<StadiumScene> scene;
    // The scene has to wait for this callback, because its constructor reads the screen size to
    // fit the pitch.
    o.onStart = [&](engine::Window&, engine::GLRenderer& r) {
        renderer = &r;
        scene = std::make_unique<StadiumScene>(p.cameraZ, p.pattern);
        // A position without a target, or the reverse, is ignored and the scene's own camera
        // stays.
        if (p.cameraAt && p.lookAt) {
            scene->camera->transform()->SetPosition(*p.cameraAt);
            scene->camera->transform()->LookAt(*p.lookAt);
        }
        if (p.winSet) {
            // Each firing moves the celebration on, so it is repeated until the wanted set comes
            // up. The limit of 50 keeps a number that never appears from looping forever; the set
            // reached by then is shown.
            for (int i = 0; i < 50 && scene->finish.generator->ItemNumber() != *p.winSet; ++i)
                Data::Hub::SetModelsPosition().Fire();
            Data::Hub::Win().Fire();
        }
        // Comes last, so it overrides a camera given by position. The target z of 72 is where the
        // scene puts the celebration: the goal's 64 plus 8.
        if (p.finishView) {
            scene->camera->transform()->SetPosition({6, 8, 58});
            scene->camera->transform()->LookAt({0, 2, 72});
        }
    };
    o.onFrame = [&](int frame) {
        // Only one frame is captured, after the earlier ones have let the scene run. The figures
        // are read in the same call, so they go with that picture.
        if (frame != p.frames || !renderer) return;
        engine::Screenshot::Capture(*renderer, shot.image);
        shot.drawCalls = renderer->lastStats().drawCalls;
        shot.triangles = renderer->lastStats().triangles;
    };
    shot.ran = engine::RunGameLoop(o, &shot.error) == 0 && renderer;
    return shot;
}

namespace {

int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "pitchdash-preview: %s\n", problem);
    std::fprintf(
        stderr,
        "usage: pitchdash-preview DIR [--size WxH] [--frames N] [--camera x,y,z,tx,ty,tz] [--win N] "
        "[--finish]\n  writes pictures of the stadium into DIR (the default set without a camera)\n");
    return 2;
}

}  // namespace

int RunPreview(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0].rfind("--", 0) == 0) return Usage(args.empty() ? nullptr : "DIR comes first");
    const std::filesystem::path dir = args[0];
    PreviewOptions base;
    base.frames = 30;
    bool ownSize = false, ownView = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const char* v = i + 1 < args.size() ? args[i + 1].c_str() : nullptr;
        if (a == "--finish") {
            base.finishView = ownView = true;
            continue;
        }
        // `--finish` is dealt with above because it is the one option without a value. An unknown
        // option in last place is therefore reported as lacking a value, not as unknown.
        if (!v) return Usage((a + " takes a value").c_str());
        ++i;
        if (a == "--size") {
            if (std::sscanf(v, "%dx%d", &base.width, &base.height) != 2 || base.width <= 0 ||
                base.height <= 0 || base.width > 4096 || base.height > 4096)
                return Usage("--size takes WxH, each 1 to 4096");
            ownSize = true;
        } else if (a == "--frames") {
            base.frames = std::atoi(v);
            // atoi gives 0 for text that is not a number, and the lower bound turns that away.
            if (base.frames < 1 || base.frames > 10000) return Usage("--frames takes 1 to 10000");
        } else if (a == "--camera") {
            float c[6] = {};
            if (std::sscanf(v, "%f,%f,%f,%f,%f,%f", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]) != 6)
                return Usage("--camera takes x,y,z,tx,ty,tz");
            base.cameraAt = engine::Vector3{c[0], c[1], c[2]};
            base.lookAt = engine::Vector3{c[3], c[4], c[5]};
            ownView = true;
        } else if (a == "--win") {
            base.winSet = std::atoi(v);
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }
    std::error_code ec;
    // The error code is not looked at here: a folder that could not be made shows up below as a
    // picture that cannot be written.
    std::filesystem::create_directories(dir, ec);
    // Without a view of one's own: three places along the pitch in portrait, one in landscape.
    std::vector<PreviewOptions> shots;
    if (ownView) {
        shots.push_back(base);
    } else {
        for (float z : {0.0f, 30.0f, 45.0f}) {
            PreviewOptions s = base;
            s.cameraZ = z;
            // Gives each place a different pattern: z of 0, 30 and 45 become 0, 2 and 3.
            s.pattern = static_cast<int>(z / 15.0f) % 4;
            if (!ownSize) s.width = 720, s.height = 1280;
            shots.push_back(s);
        }
        PreviewOptions wide = base;
        wide.cameraZ = 10.0f;
        wide.pattern = 2;
        if (!ownSize) wide.width = 1280, wide.height = 720;
        shots.push_back(wide);
    }
    for (const PreviewOptions& s : shots) {
        const PreviewShot shot = RenderStadium(s);
        if (!shot.ran) {
            std::fprintf(stderr, "pitchdash-preview: no offscreen rendering: %s\n", shot.error.c_str());
            return 1;
        }
        // The default views get distinct names, from stadium_0_0_720x1280.png to
        // stadium_10_2_1280x720.png. A camera of one's own is not part of the name, so two such
        // runs of the same size into one folder write to the same file.
        const std::string name = "stadium_" + std::to_string(static_cast<int>(s.cameraZ)) + "_" +
                                 std::to_string(s.pattern) + "_" + std::to_string(s.width) + "x" +
                                 std::to_string(s.height) + ".png";
        const std::filesystem::path file = dir / name;
        if (!engine::Screenshot::WritePng(shot.image, file.string())) {
            std::fprintf(stderr, "pitchdash-preview: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s: %d draw calls, %d triangles\n", file.c_str(), shot.drawCalls, shot.triangles);
    }
    return 0;
}

}  // namespace Tools
