#pragma once
// Draws the frame's draw list with OpenGL 3.3 core or OpenGL ES 3.0 (shaders are written once in
// the ES 3.0 subset; only the version line differs). Lit meshes (Lambert, hemispheric ambient, a
// little specular), the detail-overlay shader, instancing for repeated meshes, blob shadows, particles,
// trails and lines, render textures, world-space canvases and the screen UI on top.
// Needs a current GL context (Window::Create makes one); GL headers stay in the source.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class GLRenderer : public IRenderBackend, public IGpuResourceOwner {
public:
    // Null with a reason when the context is missing or the shaders do not build.
    static std::unique_ptr<GLRenderer> Create(std::string* error = nullptr);
    ~GLRenderer() override;

    void Render(const FrameDrawList& frame) override;
    bool ReadPixels(const RenderTexture* target, Texture2D& out) override;
    void ReleaseGpu(GpuResourceKind kind, const GpuHandles& handles) override;
    // Rows [first, first + count) of the screen as last drawn, top to bottom, RGBA, into `out`
    // (count * screenWidth() * 4 bytes): a screenshot read a strip at a time.
    bool ReadScreenRows(int first, int count, uint8_t* out);
    int screenWidth() const;
    int screenHeight() const;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int instances = 0;
        int textureUploads = 0;
        int meshUploads = 0;
        int passes = 0;
    };
    const Stats& lastStats() const;
    bool isGles() const;
    const std::string& versionString() const;
    const std::string& rendererString() const;
    // Blocks until the GPU has finished the frame (for timing).
    void Finish();
    // Fills the screen with one colour (a window's very first picture, before any scene is drawn).
    void ClearScreen(Color color);

    struct Impl;

private:
    GLRenderer();
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
