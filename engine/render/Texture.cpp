/*
 * Keeps texture pixels in shared storage that is copied before a write, and hands GPU handles back
 * on destruction. The constructors raise each side to at least 1 and leave width * height * 4
 * bytes in place, white if no usable pixels came in. Fill writes through pixels(), which calls
 * Detach while others hold the storage. Assignment and moving leave handles with their objects, so
 * an object whose image is replaced raises its version to have the backend upload again.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GpuResource.h"

namespace engine {

namespace {
std::shared_ptr<std::vector<uint8_t>> White(int w, int h) {
    return std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
}
}  // namespace

Texture2D::Texture2D(int width, int height, std::string name)
    : _width(std::max(1, width)), _height(std::max(1, height)), _name(std::move(name)) {
    _pixels = White(_width, _height);
}

Texture2D::Texture2D(int width, int height, std::shared_ptr<const std::vector<uint8_t>> pixels,
                     std::string name)
    : _width(std::max(1, width)), _height(std::max(1, height)), _name(std::move(name)) {
    // The size is checked against the clamped sides: 2 x 3 needs exactly 24 bytes, and 0 x 0
    // counts as 1 x 1 and needs 4.
    if (pixels && pixels->size() == static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4)
        // Never written through while shared: pixels() copies first.
        _pixels = std::const_pointer_cast<std::vector<uint8_t>>(std::move(pixels));
    else
        _pixels = White(_width, _height);
}

Texture2D::Texture2D(const Texture2D& other)
    : linearFilter(other.linearFilter),
      repeat(other.repeat),
      mipmaps(other.mipmaps),
      _width(other._width),
      _height(other._height),
      _name(other._name),
      _pixels(std::make_shared<std::vector<uint8_t>>(*other._pixels)) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other) return *this;
    _width = other._width;
    _height = other._height;
    _name = other._name;
    _pixels = std::make_shared<std::vector<uint8_t>>(*other._pixels);
    linearFilter = other.linearFilter;
    repeat = other.repeat;
    mipmaps = other.mipmaps;
    // This object keeps its GPU handle, which still holds the old image until the new version is
    // seen.
    MarkChanged();
    return *this;
}

Texture2D::Texture2D(Texture2D&& other) noexcept
    : linearFilter(other.linearFilter),
      repeat(other.repeat),
      mipmaps(other.mipmaps),
      _width(other._width),
      _height(other._height),
      _name(std::move(other._name)),
      _pixels(std::move(other._pixels)) {
    other.LeaveOnePixel();
}

Texture2D& Texture2D::operator=(Texture2D&& other) noexcept {
    if (this == &other) return *this;
    _width = other._width;
    _height = other._height;
    _name = std::move(other._name);
    _pixels = std::move(other._pixels);
    linearFilter = other.linearFilter;
    repeat = other.repeat;
    mipmaps = other.mipmaps;
    MarkChanged();
    other.LeaveOnePixel();
    return *this;
}

void Texture2D::LeaveOnePixel() {
    // A moved-from texture stays usable: one white pixel.
    _width = _height = 1;
    _pixels = White(1, 1);
    MarkChanged();
}

void Texture2D::Detach() {
    // Other holders keep the old storage; only this texture moves to the copy.
    _pixels = std::make_shared<std::vector<uint8_t>>(*_pixels);
}

Texture2D::~Texture2D() {
    // Owner 0 means no backend made a handle, so there is nothing to release.
    if (gpuOwner == 0) return;
    GpuHandles h;
    h.a = gpuHandle;
    h.owner = gpuOwner;
    GpuResources::Release(GpuResourceKind::Texture, h);
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const auto& px = *_pixels;
    // Four bytes per pixel, row 0 at the top: with width 4, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(px[i], px[i + 1], px[i + 2], px[i + 3]);
}

void Texture2D::Fill(Color c) {
    const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    auto& px = pixels();
    for (size_t i = 0; i < px.size(); i += 4)
        std::memcpy(&px[i], rgba, 4);
    MarkChanged();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> tex, Rect rect, Vector4 border) {
    auto s = std::make_shared<Sprite>();
    // Only the width decides: zero or less selects the whole texture, and without a texture the
    // rect is kept as given.
    if (rect.width <= 0 && tex)
        rect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    s->rect = rect;
    s->border = border;
    s->texture = std::move(tex);
    return s;
}

}  // namespace engine
