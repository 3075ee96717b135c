#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/render/GpuResource.h"

namespace engine {

Texture2D::Texture2D(int width, int height, std::string name)
    : _width(std::max(1, width)), _height(std::max(1, height)), _name(std::move(name)) {
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 255);
}

Texture2D::Texture2D(const Texture2D& other)
    : linearFilter(other.linearFilter),
      repeat(other.repeat),
      mipmaps(other.mipmaps),
      _width(other._width),
      _height(other._height),
      _name(other._name),
      _pixels(other._pixels) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other) return *this;
    _width = other._width;
    _height = other._height;
    _name = other._name;
    _pixels = other._pixels;
    linearFilter = other.linearFilter;
    repeat = other.repeat;
    mipmaps = other.mipmaps;
    MarkChanged();
    return *this;
}

Texture2D::~Texture2D() {
    if (gpuOwner == 0) return;
    GpuHandles h;
    h.a = gpuHandle;
    h.owner = gpuOwner;
    GpuResources::Release(GpuResourceKind::Texture, h);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    auto b = [](float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    _pixels[i] = b(c.r);
    _pixels[i + 1] = b(c.g);
    _pixels[i + 2] = b(c.b);
    _pixels[i + 3] = b(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]);
}

void Texture2D::Fill(Color c) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            SetPixel(x, y, c);
    MarkChanged();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> tex, Rect rect, Vector4 border) {
    auto s = std::make_shared<Sprite>();
    if (rect.width <= 0 && tex)
        rect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    s->rect = rect;
    s->border = border;
    s->texture = std::move(tex);
    return s;
}

}  // namespace engine
