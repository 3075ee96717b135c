#include "engine/backends/gl/Screenshot.h"

#include <stb_image_write.h>

#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace engine {

bool Screenshot::Capture(IRenderBackend& backend, Texture2D& out) {
    return backend.ReadPixels(nullptr, out);
}

bool Screenshot::Capture(IRenderBackend& backend, const RenderTexture& target, Texture2D& out) {
    return backend.ReadPixels(&target, out);
}

bool Screenshot::WritePng(const Texture2D& image, const std::string& path, std::string* error) {
    // Rows are stored top to bottom, as PNG wants them.
    int ok = stbi_write_png(path.c_str(), image.width(), image.height(), 4, image.pixels().data(),
                            image.width() * 4);
    if (!ok && error) *error = "cannot write '" + path + "'";
    return ok != 0;
}

bool Screenshot::CaptureToPng(IRenderBackend& backend, const std::string& path, std::string* error) {
    Texture2D shot(1, 1, "Screenshot");
    if (!Capture(backend, shot)) {
        if (error) *error = "the screen could not be read back";
        return false;
    }
    return WritePng(shot, path, error);
}

}  // namespace engine
