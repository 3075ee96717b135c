#pragma once
// Screenshots: the screen (or a render texture) read back from the GPU and written as PNG.
#include <string>

namespace engine {

class IRenderBackend;
class RenderTexture;
class Texture2D;

class Screenshot {
public:
    // The screen as last drawn (call after the frame rendered, before the buffers swap).
    static bool Capture(IRenderBackend& backend, Texture2D& out);
    static bool Capture(IRenderBackend& backend, const RenderTexture& target, Texture2D& out);
    // RGBA PNG; false with a reason when the file cannot be written.
    static bool WritePng(const Texture2D& image, const std::string& path, std::string* error = nullptr);
    static bool CaptureToPng(IRenderBackend& backend, const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
