#pragma once
// Renders the stadium scene offscreen: the pictures for looking at the models and the pitch by eye
// (`pitchdash-preview`), and the frames the render tests check.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Tools {

struct PreviewOptions {
    float cameraZ = 0.0f;  // where the match camera would stand, along the pitch
    int pattern = 0;       // the pitch's mowing pattern
    int width = 360, height = 640;
    int frames = 20;
    // A camera of one's own: its position and the point it looks at.
    std::optional<engine::Vector3> cameraAt, lookAt;
    std::optional<int> winSet;  // shows the finish celebration with this set of models
    bool finishView = false;    // looks at the finish celebration
};

struct PreviewShot {
    bool ran = false;
    std::string error;
    engine::Texture2D image{1, 1};
    int drawCalls = 0;
    int triangles = 0;
};

PreviewShot RenderStadium(const PreviewOptions& options);

// pitchdash-preview DIR [--size WxH] [--frames N] [--camera x,y,z,tx,ty,tz] [--win N] [--finish]
int RunPreview(int argc, char** argv);

}  // namespace Tools
