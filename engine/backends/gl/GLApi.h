#pragma once
// The GL entry points and what kind of GL the context is. The desktop loads them through libepoxy
// (GL 3.3 core or GL ES 3.0); the browser has WebGL 2, which is GL ES 3.0 with its headers.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>

namespace engine::gl {
inline bool IsDesktopGL() {
    return false;
}
inline int Version() {
    return 30;
}
// WebGL 2 refuses a client wait longer than 0 ns, and the browser paces frames itself.
inline constexpr bool kThrottleWithFences = false;
}  // namespace engine::gl
#else
#include <epoxy/gl.h>

namespace engine::gl {
inline bool IsDesktopGL() {
    return epoxy_is_desktop_gl();
}
inline int Version() {
    return epoxy_gl_version();
}
inline constexpr bool kThrottleWithFences = true;
}  // namespace engine::gl
#endif
