#pragma once
// Textures and sprites as data. The GL backend uploads a texture when it first draws it (and again
// when its version changes); the null backend never does. Texture coordinates have v = 0 at the
// bottom row of the image (the last row of pixels()), as meshes and raw-image uv rects expect.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RenderTexture;

class Texture2D {
public:
    Texture2D(int width, int height, std::string name = "");
    // Copies the pixels and settings, never the backend's handles.
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);
    ~Texture2D();
    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& name() const { return _name; }
    // RGBA8, rows top to bottom.
    std::vector<uint8_t>& pixels() { return _pixels; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    // Call after changing pixels so the backend uploads them again.
    void MarkChanged() { ++_version; }
    uint32_t version() const { return _version; }
    bool linearFilter = true;
    bool repeat = false;
    // Smaller copies for minification (off for textures rewritten often, such as glyph pages).
    bool mipmaps = true;
    // Backend handle, owned by the backend that made it (gpuOwner, see GpuResource.h).
    uint32_t gpuHandle = 0;
    uint32_t gpuVersion = 0;
    uint32_t gpuOwner = 0;
    // Set when this texture stands for a render target's colour: the backend binds the target's
    // storage instead of uploading pixels() (which hold the last readback).
    RenderTexture* renderTarget = nullptr;

private:
    int _width, _height;
    std::string _name;
    std::vector<uint8_t> _pixels;
    uint32_t _version = 1;
};

// A region of a texture, with a nine-slice border in pixels (left, bottom, right, top).
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;  // pixels in the texture, origin top-left
    Vector4 border;
    std::string name;
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> tex, Rect rect = {},
                                          Vector4 border = {});
};

}  // namespace engine
