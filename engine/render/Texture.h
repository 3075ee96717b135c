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
    // Shares `pixels` (width * height * 4 bytes, rows top to bottom) with whoever else holds them,
    // until this texture is written to: textures painted once per process are handed out this way.
    // Pixels of the wrong size give a white texture.
    Texture2D(int width, int height, std::shared_ptr<const std::vector<uint8_t>> pixels,
              std::string name = "");
    // Copies the pixels and settings, never the backend's handles.
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);
    // Takes the pixels and settings; the handles stay with their objects, as for copies.
    Texture2D(Texture2D&& other) noexcept;
    Texture2D& operator=(Texture2D&& other) noexcept;
    ~Texture2D();
    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& name() const { return _name; }
    // RGBA8, rows top to bottom. Writable pixels are this texture's own (shared ones are copied
    // first); the reference is good until the texture is assigned to.
    std::vector<uint8_t>& pixels() {
        if (_pixels.use_count() > 1) Detach();
        return *_pixels;
    }
    const std::vector<uint8_t>& pixels() const { return *_pixels; }
    // The storage itself, to share with other textures (see the constructor above).
    std::shared_ptr<const std::vector<uint8_t>> sharedPixels() const { return _pixels; }
    // Out of range: nothing happens.
    void SetPixel(int x, int y, Color c) {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(_width) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(_height))
            return;
        uint8_t* p = pixels().data() +
                     (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
    }
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    // A channel in 0..1 as stored.
    static uint8_t ToByte(float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); }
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
    void Detach();
    void LeaveOnePixel();
    int _width, _height;
    std::string _name;
    // Never null. Written only while this texture is its only holder.
    std::shared_ptr<std::vector<uint8_t>> _pixels;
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
