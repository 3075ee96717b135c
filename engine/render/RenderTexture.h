#pragma once
// A texture cameras can draw into. Its GPU storage is made by the backend when first drawn into or
// sampled; texture() stands for its colour wherever a Texture2D is taken (raw images, materials).
#include <memory>
#include <string>

#include "engine/render/GpuResource.h"

namespace engine {

class Texture2D;

class RenderTexture {
public:
    RenderTexture(int width, int height, bool depthBuffer = true, std::string name = "");
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    bool hasDepthBuffer() const { return _depth; }
    const std::string& name() const { return _name; }
    // A new size drops the old storage.
    void SetSize(int width, int height);

    // The colour as a texture; its pixels() hold the last readback.
    const std::shared_ptr<Texture2D>& texture();
    // Copies the colour into `out` (resized to fit) through the current runtime's backend; false
    // when there is none or it has nothing drawn yet.
    bool ReadPixels(Texture2D& out) const;
    // Frees the GPU storage; it is made again when next used.
    void Release();

    uint32_t version() const { return _version; }
    mutable GpuHandles gpu;

private:
    int _width, _height;
    bool _depth;
    std::string _name;
    uint32_t _version = 1;
    std::shared_ptr<Texture2D> _texture;
};

}  // namespace engine
