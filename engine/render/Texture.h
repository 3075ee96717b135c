#pragma once
// Textures and sprites as data. The GL backend uploads a texture when it first draws it (and again
// when its version changes); the null backend never does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D {
public:
    Texture2D(int width, int height, std::string name = "");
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
    // Backend handle, owned by the backend.
    uint32_t gpuHandle = 0;
    uint32_t gpuVersion = 0;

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
