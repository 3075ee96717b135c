/*
 * Ties a drawable surface's size and GPU storage to a Texture2D that is made on first request and
 * points back here through renderTarget. A change of size discards both.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, bool depthBuffer, std::string name)
    : _width(std::max(1, width)), _height(std::max(1, height)), _depth(depthBuffer), _name(std::move(name)) {}

RenderTexture::~RenderTexture() {
    // Others may still share the texture, so its raw back pointer is cleared before this object
    // goes away.
    if (_texture) _texture->renderTarget = nullptr;
    Release();
}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    ++_version;
    Release();
    // The old texture keeps its old size, so it is detached and the next texture() call makes a
    // new one. Callers that kept the earlier pointer must ask again.
    if (_texture) {
        _texture->renderTarget = nullptr;
        _texture.reset();
    }
}

const std::shared_ptr<Texture2D>& RenderTexture::texture() {
    if (!_texture) {
        _texture = std::make_shared<Texture2D>(_width, _height, _name);
        _texture->renderTarget = this;
    }
    return _texture;
}

bool RenderTexture::ReadPixels(Texture2D& out) const {
    IRenderBackend* b = RenderQueue::Get().backend();
    return b && b->ReadPixels(this, out);
}

void RenderTexture::Release() {
    if (!gpu.empty()) GpuResources::Release(GpuResourceKind::RenderTarget, gpu);
}

}  // namespace engine
