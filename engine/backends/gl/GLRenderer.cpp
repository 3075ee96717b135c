/*
 * Draws a frame's draw list with OpenGL. Render first turns the interface lists into one mesh and
 * uploads the instance, shadow and particle data, then runs the camera passes in order and lays
 * the screen interface on top. Textures, meshes and render targets get their GL objects when first
 * used and are refreshed when the owner or version stored with them no longer matches; released
 * ones wait in a queue until the next Render. Shader programs are built on first need in reduced
 * variants, with the full one as the fallback. The context must be current for all of this, the
 * destructor included.
 */
#include "engine/backends/gl/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/backends/gl/GLApi.h"
#include "engine/backends/gl/Shaders.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/BuiltinAssets.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"
#include "engine/render/UIGeometry.h"
#include "engine/text/TextMesh.h"

namespace engine {
namespace {

// The interleaved layout of a mesh's vertex buffer. EnsureMesh describes it to GL with offsetof
// and fills it from the mesh's separate arrays, so a new field needs a matching attribute there
// and in the shader.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// Eight floats and four bytes make 32 + 4 = 36, and for DynamicVertex five floats and four bytes
// make 24. A change that adds padding or a field stops the build here, before it can upset the
// strides.
static_assert(sizeof(MeshVertex) == 36);
static_assert(sizeof(DynamicVertex) == 24);

// Sixteen floats and four, 80 bytes an instance. PrepareInstances writes them in this order and
// DrawMeshBatch points attributes 4 to 8 at them, so the three must change together.
constexpr int kInstanceFloats = 20;  // model matrix, tint
constexpr size_t kUploadScratchBytes = 256 * 1024;

// The next mipmap level: each texel the mean of the 2x2 block above it (an odd last row or
// column is used twice), as glGenerateMipmap's box filter makes it.
void HalveRgba(const uint8_t* src, int w, int h, uint8_t* dst, int nw, int nh) {
    for (int y = 0; y < nh; ++y) {
        // The clamp matters where a side is already 1: a strip 8 wide and 1 high has nh 1, and
        // both source rows are then row 0 instead of reading past the end.
        const uint8_t* r0 = src + static_cast<size_t>(std::min(2 * y, h - 1)) * w * 4;
        const uint8_t* r1 = src + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w * 4;
        uint8_t* out = dst + static_cast<size_t>(y) * nw * 4;
        for (int x = 0; x < nw; ++x) {
            const size_t a = static_cast<size_t>(std::min(2 * x, w - 1)) * 4;
            const size_t b = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * 4;
            // The 2 rounds to nearest: texels 2, 2, 3 and 3 sum to 10, and (10 + 2) / 4 gives 3.
            // The sum is made in int, so four times 255 does not overflow.
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] =
                    static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
        }
    }
}

// One set of uniform locations serves every kind of program here. A uniform that a shader lacks
// stays at -1, and GL ignores a glUniform call on -1, so the draw code can set values without
// asking which variant it has.
struct Program {
    GLuint id = 0;
    bool failed = false;  // a lazily built program that could not be: its draws are skipped
    GLint viewProj = -1, mainST = -1, secondST = -1, mainTex = -1, secondTex = -1, toLight = -1,
          lightColor = -1, ambientSky = -1, ambientGround = -1, cameraPos = -1, specular = -1, grayscale = -1,
          invViewProj = -1, top = -1, horizon = -1, tint = -1, matrix = -1, tex = -1, font = -1;
    // Locations belong to one linked program, so this has to run after the link and before any
    // uniform is set.
    void Locate() {
        auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
        viewProj = u("u_viewProj");
        mainST = u("u_mainST");
        secondST = u("u_secondST");
        mainTex = u("u_mainTex");
        secondTex = u("u_secondTex");
        toLight = u("u_toLight");
        lightColor = u("u_lightColor");
        ambientSky = u("u_ambientSky");
        ambientGround = u("u_ambientGround");
        cameraPos = u("u_cameraPos");
        specular = u("u_specular");
        grayscale = u("u_grayscale");
        invViewProj = u("u_invViewProj");
        top = u("u_top");
        horizon = u("u_horizon");
        tint = u("u_tint");
        matrix = u("u_matrix");
        tex = u("u_tex");
        font = u("u_font");
    }
};

// The values index kMeshDefines, mesh and meshLean, so a new variant needs its defines at the same
// position. The destructor names the entries of mesh one by one and needs the new one too.
enum MeshVariant { kLit = 0, kUnlit, kDetail, kUnlitAlpha, kLitAlpha, kVariantCount };
constexpr const char* kMeshDefines[kVariantCount] = {"#define LIT 1\n", "", "#define DETAIL 1\n",
                                                     "#define TRANSPARENT 1\n",
                                                     "#define LIT 1\n#define TRANSPARENT 1\n"};
// Bits that take something out of the shader, so 0 is the full program, kept in mesh. Three bits
// give 8 combinations: kMeshNoTex with kMeshNoGray is entry 3.
enum MeshLean : unsigned { kMeshNoTex = 1, kMeshNoGray = 2, kMeshVertexLit = 4, kMeshLeanCount = 8 };
// Here the bits work the other way round: each adds something, and all four together, 15, are the
// full program `ui`.
enum UINeeds : unsigned { kUITex = 1, kUIFont = 2, kUIClip = 4, kUIEffect = 8, kUIVariantCount = 16 };

// The nearest setting wins: the block of the material slot, then that of the renderer, then the
// material itself. Null means none of the three has the property, and the caller supplies its own
// default. The item must have a material.
const ShaderPropertyValue* FindProp(const DrawItem& it, int id) {
    const ShaderPropertyValue* v = it.slotBlock ? it.slotBlock->Find(id) : nullptr;
    if (!v && it.rendererBlock) v = it.rendererBlock->Find(id);
    if (!v) v = it.material->properties().Find(id);
    return v;
}

// GL rows run bottom-up, Texture2D and PNG rows top-down: flipped in place, a row at a time.
void FlipRows(uint8_t* px, int w, int h, std::vector<uint8_t>& rowBuffer) {
    // The buffer grows but does not shrink, so the renderer's scratch can be passed again and
    // again. With 5 rows h / 2 is 2: rows 0 and 4 and rows 1 and 3 change places, and the middle
    // one stays.
    const size_t row = static_cast<size_t>(w) * 4;
    rowBuffer.resize(std::max(rowBuffer.size(), row));
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = px + static_cast<size_t>(y) * row;
        uint8_t* b = px + static_cast<size_t>(h - 1 - y) * row;
        std::memcpy(rowBuffer.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, rowBuffer.data(), row);
    }
}

// Maps pixels to clip space with the origin at the bottom left: for a width of 1080, x = 0 gives
// -1, 540 gives 0 and 1080 gives 1. Neither side may be zero.
Matrix4x4 OrthoPixels(float w, float h) {
    Matrix4x4 m;
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = 2.0f / h;
    m.m[3][0] = -1.0f;
    m.m[3][1] = -1.0f;
    return m;
}
}  // namespace

// Holds the GL names and the buffers reused from frame to frame. Its destructor calls GL, so it
// must be destroyed while its context is still current.
struct GLRenderer::Impl {
    // The number stamped on resources this renderer uploads. Handles that carry another number are
    // names in some other renderer's context: they are neither used nor deleted here, just
    // replaced.
    uint32_t owner = 0;
    bool gles = false;
    std::string version, renderer;
    GLint maxTexture = 2048;
    Program mesh[kVariantCount], sky, shadow, dynamic, ui;
    // The UI program in variants by what a batch needs (kUI* bits); `ui` is the one with all of it,
    // made at start, and the others are made when first needed.
    Program uiVariants[kUIVariantCount];
    // The mesh programs without the main texture (kMeshNoTex) or the grayscale (kMeshNoGray), or lit
    // per vertex (kMeshVertexLit), made when first needed; mesh[v] is the variant with all of it.
    Program meshLean[kVariantCount][kMeshLeanCount];
    const Program* MeshProgram(MeshVariant v, unsigned lean);
    std::string lastShaderError;
    // Builds `p` the first time it is needed (each program costs the start-up a compile and a
    // link); false when it cannot be built (logged once).
    bool Ensure(Program& p, const char* vs, const char* fs, const std::string& defines, const char* what);
    std::vector<uint8_t> uiBatchNeeds;  // per uiMesh batch: kUITex | kUIFont | kUIClip
    const Program& UIProgram(unsigned needs);
    GLuint instanceVbo = 0, dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0, uiVao = 0, uiVbo = 0, uiIbo = 0,
           shadowVao = 0, shadowQuadVbo = 0, shadowInstVbo = 0, emptyVao = 0, whiteTex = 0, clearTex = 0;
    Stats stats;
    int screenW = 1, screenH = 1;

    std::vector<float> instances;
    std::vector<uint32_t> batchOffset;  // first instance of each batch
    std::vector<float> shadowData;
    std::vector<uint8_t> scratch;
    std::vector<uint8_t> mipBuffers[2];
    // One level of the bound texture from top-first rows, through `scratch` in strips.
    void UploadLevel(int level, const uint8_t* rows, int w, int h);
    UIMesh uiMesh;
    struct UIRange {
        uint32_t firstBatch = 0, endBatch = 0;
    };
    // Entry i belongs to list i of the frame's worldUI or screenUI. PrepareUI keeps that pairing
    // by adding a range for every list, even an empty one.
    std::vector<UIRange> worldUIRanges, screenUIRanges;

    // The kind decides what the handles mean: for a mesh a, b and c are the vertex array, vertex
    // buffer and index buffer; for a render target the framebuffer, colour texture and depth
    // buffer.
    struct Pending {
        GpuResourceKind kind;
        GpuHandles handles;
    };
    std::vector<Pending> pending;

    // State caches (cheap, but llvmpipe pays for every call).
    GLuint boundProgram = 0;
    // The end of the frame before. Nothing else stops the CPU from queueing frames ahead of a
    // software rasteriser (an offscreen swap never blocks), and every queued frame keeps its binned
    // geometry: about 10 MB a frame at 1080 x 1920.
    GLsync previousFrame = nullptr;
    void ThrottleFrames();

    ~Impl();
    bool Init(std::string* error);
    GLuint Compile(const char* vs, const char* fs, const char* defines, std::string* error);
    void FlushPending();
    // The cache holds only while each glUseProgram in this class also updates boundProgram. A call
    // that skips this would leave later uniforms going to the wrong program.
    void UseProgram(const Program& p) {
        if (boundProgram != p.id) {
            glUseProgram(p.id);
            boundProgram = p.id;
        }
    }
    GLuint TextureName(const Texture2D* t);
    GLuint EnsureTarget(const RenderTexture* rt);
    void EnsureMesh(const Mesh& m);
    void BindTexture(int unit, const Texture2D* t) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, TextureName(t));
    }
    void Draw(GLsizei count, const void* offset, GLsizei instances_, bool instanced, int triangles);

    void PrepareInstances(const FrameDrawList& f);
    void PrepareUI(const FrameDrawList& f);
    void DrawPass(const FrameDrawList& f, const CameraPass& p);
    void DrawMeshBatch(const FrameDrawList& f, uint32_t batchIndex, const CameraPass& p, bool transparent);
    void DrawSky(const CameraPass& p, const FrameLighting& L);
    void DrawShadows(const FrameDrawList& f, const CameraPass& p);
    void DrawGeometry(const FrameDrawList& f, const GeometryRange& g, const CameraPass& p);
    void DrawUI(const UIRange& r, const Matrix4x4& matrix, bool depthTest);
    void SetLighting(const Program& pr, const FrameLighting& L, const CameraPass& p);
};

GLRenderer::Impl::~Impl() {
    if (previousFrame) glDeleteSync(previousFrame);
    // Names released since the last Render are still queued, and no later frame will delete them.
    FlushPending();
    for (Program* p : {&mesh[0], &mesh[1], &mesh[2], &mesh[3], &mesh[4], &sky, &shadow, &dynamic, &ui})
        if (p->id) glDeleteProgram(p->id);
    for (Program& p : uiVariants)
        if (p.id) glDeleteProgram(p.id);
    for (int v = 0; v < kVariantCount; ++v)
        for (Program& p : meshLean[v])
            if (p.id) glDeleteProgram(p.id);
    // GL skips zeros in these lists, so this also works when Init returned before the buffers were
    // made.
    GLuint buffers[] = {instanceVbo, dynamicVbo, dynamicIbo, uiVbo, uiIbo, shadowQuadVbo, shadowInstVbo};
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    GLuint vaos[] = {dynamicVao, uiVao, shadowVao, emptyVao};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(vaos)), vaos);
    if (whiteTex) glDeleteTextures(1, &whiteTex);
    if (clearTex) glDeleteTextures(1, &clearTex);
}

// Returns the linked program, or 0 with the reason after deleting whatever it had made. The
// defines go in front of both bodies, so the two stages always agree on the variant.
GLuint GLRenderer::Impl::Compile(const char* vs, const char* fs, const char* defines, std::string* error) {
    // GLSL wants #version ahead of everything but comments and white space, so it is put before
    // the defines and the bodies must not bring their own.
    std::string header = gles ? "#version 300 es\n" : "#version 330 core\n";
    auto shader = [&](GLenum type, const char* body) -> GLuint {
        std::string src = header + defines + body;
        GLuint s = glCreateShader(type);
        const char* p = src.c_str();
        glShaderSource(s, 1, &p, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            if (error) *error = std::string("shader: ") + log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = shader(GL_VERTEX_SHADER, vs);
    // The fragment stage is skipped when the vertex stage failed, which keeps the first error from
    // being overwritten.
    GLuint f = v ? shader(GL_FRAGMENT_SHADER, fs) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    glLinkProgram(prog);
    // An attached shader is only marked for deletion; GL frees it together with the program, so
    // nothing has to remember the two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

bool GLRenderer::Impl::Init(std::string* error) {
    gles = !gl::IsDesktopGL();
    int ver = gl::Version();
    // Versions come as ten times the major number plus the minor: 2.1 gives 21 and is refused, ES
    // 3.0 gives 30 and goes on.
    if (ver < 30) {
        if (error) *error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, got " + std::to_string(ver);
        return false;
    }
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    version = str(GL_VERSION);
    renderer = str(GL_RENDERER);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);

    // The interface's program is made now (the first frame is the preloader's picture) and proves
    // the context can build shaders; the others are made when first drawn with.
    if (!Ensure(ui, glsl::kUIVertex, glsl::kUIFragment,
                "#define UI_TEX 1\n#define UI_FONT 1\n#define UI_CLIP 1\n#define UI_EFFECT 1\n",
                "interface")) {
        if (error) *error = "the interface shader cannot be built: " + lastShaderError;
        return false;
    }
    // Ensure left the interface program in use; the cache is reset along with GL's own state.
    glUseProgram(0);
    boundProgram = 0;

    glGenBuffers(1, &instanceVbo);
    glGenBuffers(1, &dynamicVbo);
    glGenBuffers(1, &dynamicIbo);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glGenBuffers(1, &shadowQuadVbo);
    glGenBuffers(1, &shadowInstVbo);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &dynamicVao);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    // The index buffer binding is part of the vertex array, so binding dynamicVao later brings it
    // back. The vertex buffer is remembered by each glVertexAttribPointer call instead, and so
    // must be bound before them.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    // GL_TRUE turns the colour bytes 0 to 255 into 0 to 1 for the shader.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, color)));

    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, clip)));
    // The mode travels as a float; PrepareUI sorts it at 0.5 and 1.5 to learn which textures a
    // batch reads.
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, mode)));

    // Two triangles over the square from -1 to 1, six corners without an index buffer. Every blob
    // shadow is an instance of this square.
    const float quad[] = {-1, -1, -1, 1, 1, 1, -1, -1, 1, 1, 1, -1};
    glGenVertexArrays(1, &shadowVao);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowQuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstVbo);
    glEnableVertexAttribArray(1);
    // A shadow is 20 bytes: the centre and radius as four floats, then the alpha at byte 16. A
    // divisor of 1 moves on once per instance instead of once per corner. DrawShadows sets these
    // two pointers again for each pass.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 20, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(16));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    // GL's default minifying filter reads mipmaps, and a texture without them would count as
    // incomplete, so the filters are set even for a single texel.
    auto solid = [](GLuint& name, const uint8_t rgba[4]) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    };
    // White takes the place of a texture that is absent or cannot be used; the transparent one
    // serves the detail shader when no overlay is set.
    const uint8_t white[4] = {255, 255, 255, 255}, clear[4] = {0, 0, 0, 0};
    solid(whiteTex, white);
    solid(clearTex, clear);

    // GL keeps an error until it is asked for, so this one check covers the calls above. Failing
    // here makes Create return null.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "GL error during set-up: " + std::to_string(err);
        return false;
    }
    return true;
}

void GLRenderer::Impl::ThrottleFrames() {
    if constexpr (!engine::gl::kThrottleWithFences) return;
    // This frame goes to the rasteriser first, then the one before it is waited for: at most one
    // frame waits behind the one being drawn, and the rasteriser never idles while the CPU waits.
    GLsync previous = previousFrame;
    // At the end of frame 5 its own fence is set and flushed, and then the fence of frame 4 is
    // waited for. In the first frame there is nothing to wait for.
    previousFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (previous) {
        // The wait ends after at most a second (the time is in nanoseconds), so a stuck driver
        // slows the game but does not hang it here. The fence is dropped whatever the result.
        glClientWaitSync(previous, 0, 1000000000ull);
        glDeleteSync(previous);
    }
}

// Runs at the start of Render and from the destructor, where the context is expected to be
// current. Zero handles are skipped here or ignored by GL, so a target without a depth buffer
// needs no special case.
void GLRenderer::Impl::FlushPending() {
    for (const Pending& p : pending) {
        const GpuHandles& h = p.handles;
        switch (p.kind) {
            case GpuResourceKind::Texture:
                if (h.a) glDeleteTextures(1, &h.a);
                break;
            case GpuResourceKind::Mesh: {
                if (h.a) glDeleteVertexArrays(1, &h.a);
                GLuint b[] = {h.b, h.c};
                glDeleteBuffers(2, b);
                break;
            }
            case GpuResourceKind::RenderTarget:
                if (h.a) glDeleteFramebuffers(1, &h.a);
                if (h.b) glDeleteTextures(1, &h.b);
                if (h.c) glDeleteRenderbuffers(1, &h.c);
                break;
        }
    }
    pending.clear();
}

void GLRenderer::Impl::UploadLevel(int level, const uint8_t* rows, int w, int h) {
    // In strips through a small buffer, so an upload never holds a second copy of a big texture.
    const size_t row = static_cast<size_t>(w) * 4;
    // A row of 1024 texels takes 4096 bytes, so 64 rows go in a strip. For a row wider than the
    // whole buffer the division gives 0, and the clamp makes it one row at a time.
    const int strip = std::clamp(static_cast<int>(kUploadScratchBytes / row), 1, h);
    scratch.resize(row * static_cast<size_t>(strip));
    // Without data this only reserves the level; the strips below fill it.
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (int y0 = 0; y0 < h; y0 += strip) {
        const int n = std::min(strip, h - y0);
        // Turns the rows over while copying. With 100 rows in strips of 64, the first strip takes
        // source rows 99 down to 36 and the second 35 down to 0.
        for (int k = 0; k < n; ++k)
            std::memcpy(&scratch[static_cast<size_t>(k) * row],
                        &rows[static_cast<size_t>(h - 1 - y0 - k) * row], row);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, y0, w, n, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
    }
}

// Gives a name that can be bound, uploading first when the GPU copy is absent or old. Null, an
// oversized image and an unusable render target all give the white texture, so callers need no
// error path. An upload leaves the texture bound on whichever unit is active.
GLuint GLRenderer::Impl::TextureName(const Texture2D* t) {
    if (!t) return whiteTex;
    if (t->renderTarget) {
        GLuint fbo = EnsureTarget(t->renderTarget);
        return fbo ? t->renderTarget->gpu.b : whiteTex;
    }
    auto* tex = const_cast<Texture2D*>(t);  // the gpu fields belong to the backend
    if (tex->gpuOwner == owner && tex->gpuVersion == tex->version() && tex->gpuHandle) return tex->gpuHandle;
    if (tex->width() > maxTexture || tex->height() > maxTexture) {
        Log::Error("Texture '" + tex->name() + "' is larger than this GPU allows");
        return whiteTex;
    }
    // A handle of another owner is overwritten, not deleted, because the name means nothing in
    // this context. With our own handle the name is kept and only its contents are replaced.
    if (tex->gpuOwner != owner || !tex->gpuHandle) {
        GLuint name = 0;
        glGenTextures(1, &name);
        tex->gpuHandle = name;
        tex->gpuOwner = owner;
    }
    glBindTexture(GL_TEXTURE_2D, tex->gpuHandle);
    // GL's first row is the bottom one: upload the rows reversed so that v = 0 is the image's bottom.
    int w = tex->width(), h = tex->height();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto& px = t->pixels();  // read only: shared pixels stay shared
    UploadLevel(0, px.data(), w, h);
    // A texture with nearest filtering gets no mipmaps even when it asks for them, and a single
    // texel has no smaller level.
    bool mips = tex->mipmaps && tex->linearFilter && (w > 1 || h > 1);
    if (mips) {
        // Made here rather than by glGenerateMipmap: a software driver compiles a blit shader for
        // it on the spot, which cost the menu's first frame more than all of its other uploads.
        const uint8_t* from = px.data();
        int level = 0;
        // The chain has to reach 1 x 1, or GL treats the texture as incomplete. 300 x 200 goes
        // through 150 x 100, 75 x 50, 37 x 25, 18 x 12, 9 x 6, 4 x 3 and 2 x 1 to 1 x 1.
        while (w > 1 || h > 1) {
            const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
            // `from` points into the buffer written in the step before, so the two take turns;
            // with a single one, resizing and writing would destroy the source.
            std::vector<uint8_t>& to = mipBuffers[level % 2];
            to.resize(static_cast<size_t>(nw) * nh * 4);
            HalveRgba(from, w, h, to.data(), nw, nh);
            UploadLevel(++level, to.data(), nw, nh);
            from = to.data();
            w = nw;
            h = nh;
        }
        // The next big texture may not need them.
        for (auto& b : mipBuffers)
            std::vector<uint8_t>().swap(b);
    }
    GLint mag = tex->linearFilter ? GL_LINEAR : GL_NEAREST;
    // The mipmap filter is chosen only when the levels were made in this upload; otherwise
    // sampling would need levels that are not there.
    GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    tex->gpuVersion = tex->version();
    ++stats.textureUploads;
    return tex->gpuHandle;
}

// Returns the framebuffer to draw into, or 0 when it cannot be made. A change of the target's
// version builds everything anew, so the old picture is lost and the new one starts transparent
// black.
GLuint GLRenderer::Impl::EnsureTarget(const RenderTexture* rt) {
    GpuHandles& h = rt->gpu;
    if (h.owner == owner && h.version == rt->version() && h.a) return h.a;
    // The old names go into the queue and are deleted by a later Render. Handles from another
    // owner are simply forgotten by the reset below.
    if (h.owner == owner && h.a) pending.push_back({GpuResourceKind::RenderTarget, h});
    h = GpuHandles{};
    glGenFramebuffers(1, &h.a);
    glGenTextures(1, &h.b);
    glBindTexture(GL_TEXTURE_2D, h.b);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt->width(), rt->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint prevFbo = 0;
    // TextureName can come here while another framebuffer is being drawn to, so the binding is
    // noted and put back after the clear.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, h.a);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, h.b, 0);
    if (rt->hasDepthBuffer()) {
        glGenRenderbuffers(1, &h.c);
        glBindRenderbuffer(GL_RENDERBUFFER, h.c);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt->width(), rt->height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, h.c);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A new target starts clear, not with whatever the driver left in the memory.
    glViewport(0, 0, rt->width(), rt->height());
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    // glClear leaves depth alone while depth writes are off, and a transparent draw before this
    // may have turned them off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    h.owner = owner;
    h.version = rt->version();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render texture '" + rt->name() + "' is not usable (framebuffer incomplete)");
        // With the handles emptied, no half-made target is ever returned, and the next use tries
        // again from the start.
        pending.push_back({GpuResourceKind::RenderTarget, h});
        h = GpuHandles{};
        return 0;
    }
    return h.a;
}

// Brings the GPU copy of a mesh up to date and does nothing when owner and version still match. It
// also refreshes the faceted flag in gpu.d, which DrawMeshBatch reads to choose a program.
void GLRenderer::Impl::EnsureMesh(const Mesh& m) {
    GpuHandles& h = m.gpu;
    if (h.owner == owner && h.version == m.version() && h.a) return;
    if (h.owner != owner || !h.a) {
        h = GpuHandles{};
        glGenVertexArrays(1, &h.a);
        glGenBuffers(1, &h.b);
        glGenBuffers(1, &h.c);
        h.owner = owner;
        // The vertex array records the layout once. A later version of the mesh only refills the
        // same buffers, so the attributes need not be described again.
        glBindVertexArray(h.a);
        glBindBuffer(GL_ARRAY_BUFFER, h.b);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.c);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        // The model matrix takes attributes 4 to 7 and the tint 8, all advancing once per
        // instance. Their pointers are not set here: they depend on the batch, so DrawMeshBatch
        // must set them before it draws with this array.
        for (GLuint a = 4; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        // The vertex array brings its index buffer with it, but GL_ARRAY_BUFFER is not part of
        // that state and has to be bound by hand.
        glBindVertexArray(h.a);
        glBindBuffer(GL_ARRAY_BUFFER, h.b);
    }
    std::string why;
    bool valid = m.Validate(&why);
    if (!valid) Log::Error("Mesh '" + m.name() + "' is not drawn: " + why);
    // An invalid mesh gets empty buffers, and its version is still stored at the end, so the error
    // is logged once for that version and not in every frame.
    size_t n = valid ? m.vertices.size() : 0;
    std::vector<MeshVertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        MeshVertex& v = verts[i];
        v.position[0] = m.vertices[i].x;
        v.position[1] = m.vertices[i].y;
        v.position[2] = m.vertices[i].z;
        // Absent arrays get neutral values: a normal pointing up, a uv of zero and a white colour.
        Vector3 nn = m.normals.empty() ? Vector3::up() : m.normals[i];
        v.normal[0] = nn.x;
        v.normal[1] = nn.y;
        v.normal[2] = nn.z;
        Vector2 uv = m.uv.empty() ? Vector2{} : m.uv[i];
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        uint32_t c = m.colors.empty() ? 0xffffffffu : PackColor(m.colors[i]);
        std::memcpy(v.color, &c, 4);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                 GL_STATIC_DRAW);
    size_t indexCount = valid ? m.indices.size() : 0;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * 4),
                 valid ? m.indices.data() : nullptr, GL_STATIC_DRAW);
    // Whether every triangle's corners share one normal (d: 1): lit per vertex, such faces come out
    // as lit per pixel, while curved ones (a head, the ball) would lose their soft highlights.
    bool faceted = true;
    if (valid && !m.normals.empty()) {
        // Stops at the first triangle whose corners differ; one or two indices left over at the
        // end are ignored. A mesh without normals keeps the flag, since all of its vertices were
        // given the same one.
        for (size_t t = 0; faceted && t + 2 < indexCount; t += 3) {
            const Vector3& a = m.normals[m.indices[t]];
            for (size_t k = 1; k < 3 && faceted; ++k) {
                const Vector3& b = m.normals[m.indices[t + k]];
                // The differences of the three components are added up, so rounding passes:
                // normals (0, 1, 0) and (0, 0.9999, 0) are 0.0001 apart and count as one.
                faceted = std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 1e-3f;
            }
        }
    }
    // In a mesh's handles d is this flag and not a GL name, so FlushPending has nothing to delete
    // for it.
    h.d = faceted ? 1u : 0u;
    h.version = m.version();
    ++stats.meshUploads;
}

// `offset` is a byte position in the index buffer of the bound vertex array, and `triangles` is
// the number for one instance. A call with nothing to draw returns before it is counted.
void GLRenderer::Impl::Draw(GLsizei count, const void* offset, GLsizei n, bool instanced, int triangles) {
    if (count <= 0 || n <= 0) return;
    if (instanced)
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, n);
    else
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
    ++stats.drawCalls;
    stats.triangles += triangles * n;
    stats.instances += n;
}

// Uploads the frame's instances, shadows and particle geometry once, before any pass, so the
// passes only have to point into the buffers. Each glBufferData asks for new storage, which lets
// the driver keep the old data for frames still queued.
void GLRenderer::Impl::PrepareInstances(const FrameDrawList& f) {
    instances.clear();
    batchOffset.assign(f.batches.size(), 0);
    for (size_t b = 0; b < f.batches.size(); ++b) {
        // Batches of 3 and 2 items get the offsets 0 and 3: the second begins at float 60, which
        // is byte 240.
        batchOffset[b] = static_cast<uint32_t>(instances.size() / kInstanceFloats);
        const DrawBatch& batch = f.batches[b];
        for (uint32_t k = 0; k < batch.count; ++k) {
            // A batch is a run in `order`, not in `items`, so items are looked up through it.
            const DrawItem& it = f.items[f.order[batch.first + k]];
            const float* m = it.model.data();
            instances.insert(instances.end(), m, m + 16);
            instances.insert(instances.end(), {it.tint.r, it.tint.g, it.tint.b, it.tint.a});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                 GL_STREAM_DRAW);

    // Five floats for each shadow, in the layout that shadowVao was given in Init.
    shadowData.clear();
    for (const BlobShadow& s : f.shadows)
        shadowData.insert(shadowData.end(), {s.center.x, s.center.y, s.center.z, s.radius, s.alpha});
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowData.size() * sizeof(float)),
                 shadowData.data(), GL_STREAM_DRAW);

    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.dynamicVertices.size() * sizeof(DynamicVertex)),
                 f.dynamicVertices.data(), GL_STREAM_DRAW);
    // Binding an index buffer changes the vertex array bound at that moment, so dynamicVao is
    // bound first; otherwise some mesh could end up with these indices.
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.dynamicIndices.size() * 4),
                 f.dynamicIndices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

bool GLRenderer::Impl::Ensure(Program& p, const char* vs, const char* fs, const std::string& defines,
                              const char* what) {
    if (p.id) return true;
    // A failed build is tried and logged once, and later calls return at once instead of compiling
    // again in every frame.
    if (p.failed) return false;
    std::string why;
    p.id = Compile(vs, fs, defines.c_str(), &why);
    if (!p.id) {
        p.failed = true;
        lastShaderError = why;
        Log::Error(std::string("The ") + what + " shader cannot be built: " + why);
        return false;
    }
    p.Locate();
    // glUniform writes to the program in use, so it has to be bound first. The sampler units stay
    // with the program, which is why setting them once is enough.
    glUseProgram(p.id);
    // Samplers: unit 0 the main texture, unit 1 the second (markings, glyph pages).
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    if (p.tex >= 0) glUniform1i(p.tex, 0);
    if (p.secondTex >= 0) glUniform1i(p.secondTex, 1);
    if (p.font >= 0) glUniform1i(p.font, 1);
    boundProgram = p.id;
    return true;
}

// Looks for the reduced variant first, then the full one, and returns null only when that cannot
// be built either; the caller then skips the draw. A lean value of 3 builds with NO_TEX and
// NO_GRAY on top of the variant's own defines.
const Program* GLRenderer::Impl::MeshProgram(MeshVariant v, unsigned lean) {
    lean &= kMeshLeanCount - 1;
    // Built already: no strings made (this runs for every draw).
    if (lean && meshLean[v][lean].id) return &meshLean[v][lean];
    if (!lean && mesh[v].id) return &mesh[v];
    std::string defines = kMeshDefines[v];
    if (lean) {
        Program& p = meshLean[v][lean];
        if (lean & kMeshNoTex) defines += "#define NO_TEX 1\n";
        if (lean & kMeshNoGray) defines += "#define NO_GRAY 1\n";
        if (lean & kMeshVertexLit) defines += "#define VERTEX_LIT 1\n";
        if (Ensure(p, glsl::kMeshVertex, glsl::kMeshFragment, defines, "mesh")) return &p;
        defines = kMeshDefines[v];  // the full one draws the same, only slower
    }
    return Ensure(mesh[v], glsl::kMeshVertex, glsl::kMeshFragment, defines, "mesh") ? &mesh[v] : nullptr;
}

// This can always return a program, since Init fails without `ui`. Needs of 5 pick the variant
// with images and clipping; 15, or a variant that failed to build, gives the full one.
const Program& GLRenderer::Impl::UIProgram(unsigned needs) {
    needs &= kUIVariantCount - 1;
    if (needs == kUIVariantCount - 1) return ui;
    Program& p = uiVariants[needs];
    if (p.id) return p;
    if (p.failed) return ui;
    std::string defines;
    if (needs & kUITex) defines += "#define UI_TEX 1\n";
    if (needs & kUIFont) defines += "#define UI_FONT 1\n";
    if (needs & kUIClip) defines += "#define UI_CLIP 1\n";
    if (needs & kUIEffect) defines += "#define UI_EFFECT 1\n";
    // The full program draws everything too, only slower.
    return Ensure(p, glsl::kUIVertex, glsl::kUIFragment, defines, "interface") ? p : ui;
}

// Gathers all interface lists of the frame into one mesh with a range of batches for each list. It
// has to run before the passes, because these already draw the world lists.
void GLRenderer::Impl::PrepareUI(const FrameDrawList& f) {
    uiMesh.Clear();
    auto build = [&](const UISubmission& s) {
        UIRange r;
        r.firstBatch = static_cast<uint32_t>(uiMesh.batches.size());
        // Every list starts a batch of its own: lists draw under different matrices.
        uiMesh.batches.push_back(
            {nullptr, nullptr, nullptr, static_cast<uint32_t>(uiMesh.indices.size()), 0});
        const UIDrawList& list = *s.list;
        // The order of the commands is the order of drawing, so later ones cover earlier ones. A
        // command whose index lies outside its list is skipped.
        for (const UIDrawCommand& c : list.commands) {
            if (c.kind == UIDrawCommand::Kind::Quad) {
                if (c.index >= 0 && static_cast<size_t>(c.index) < list.quads.size())
                    AppendUIQuad(list.quads[static_cast<size_t>(c.index)], uiMesh);
            } else if (c.kind == UIDrawCommand::Kind::Triangles) {
                if (c.index >= 0 && static_cast<size_t>(c.index) < list.triangles.size())
                    AppendUITriangles(list.triangles[static_cast<size_t>(c.index)], uiMesh);
            } else if (c.index >= 0 && static_cast<size_t>(c.index) < list.texts.size()) {
                TextMeshBuilder::Get().Append(list.texts[static_cast<size_t>(c.index)], uiMesh);
            }
        }
        // One past the last batch, taken after the commands because appending can add batches. A
        // list without commands still has its opening batch, with no indices.
        r.endBatch = static_cast<uint32_t>(uiMesh.batches.size());
        return r;
    };
    worldUIRanges.clear();
    screenUIRanges.clear();
    for (const UISubmission& s : f.worldUI)
        worldUIRanges.push_back(build(s));
    for (const UISubmission& s : f.screenUI)
        screenUIRanges.push_back(build(s));
    // What each batch's pixels need of the shader: which textures, and whether any is clipped.
    uiBatchNeeds.assign(uiMesh.batches.size(), 0);
    for (size_t b = 0; b < uiMesh.batches.size(); ++b) {
        const UIBatch& batch = uiMesh.batches[b];
        unsigned needs = 0;
        for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
            // Looked up through the indices, so only vertices the batch really draws count towards
            // its needs.
            const UIVertex& v = uiMesh.vertices[uiMesh.indices[i]];
            if (v.mode < 0.5f)
                needs |= kUITex;
            else if (v.mode < 1.5f)
                needs |= kUIFont;
            // Limits of a hundred million or beyond stand for no clipping. A single vertex with,
            // say, a clip.z of 500 is enough to give the whole batch the clipping shader.
            if (v.clip.x > -1e8f || v.clip.y > -1e8f || v.clip.z < 1e8f || v.clip.w < 1e8f) needs |= kUIClip;
        }
        uiBatchNeeds[b] = static_cast<uint8_t>(needs);
    }
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiMesh.vertices.size() * sizeof(UIVertex)),
                 uiMesh.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiMesh.indices.size() * 4),
                 uiMesh.indices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

void GLRenderer::Impl::SetLighting(const Program& pr, const FrameLighting& L, const CameraPass& p) {
    // The pass holds the direction in which the light travels; the shader gets the opposite one,
    // from the surface towards the light.
    Vector3 to = -p.lightDirection;
    glUniform3f(pr.toLight, to.x, to.y, to.z);
    glUniform3f(pr.lightColor, L.color.r, L.color.g, L.color.b);
    glUniform3f(pr.ambientSky, p.ambientSky.r, p.ambientSky.g, p.ambientSky.b);
    glUniform3f(pr.ambientGround, p.ambientGround.r, p.ambientGround.g, p.ambientGround.b);
    glUniform3f(pr.cameraPos, p.position.x, p.position.y, p.position.z);
    glUniform1f(pr.specular, L.specular);
}

// The first item speaks for the whole batch: mesh, submesh, material, property blocks and
// mirroring are read from it, and only the model matrix and tint differ between instances. Whoever
// forms batches must group items accordingly.
void GLRenderer::Impl::DrawMeshBatch(const FrameDrawList& f, uint32_t batchIndex, const CameraPass& p,
                                     bool transparent) {
    const DrawBatch& batch = f.batches[batchIndex];
    if (batch.count == 0) return;
    const DrawItem& it = f.items[f.order[batch.first]];
    const Material& mat = *it.material;
    SubMesh sub = it.mesh->GetSubMesh(it.submesh);
    if (sub.indexCount == 0) return;
    // Must come before the variant is chosen and the vertex array bound, since gpu.d and gpu.a are
    // valid only after it.
    EnsureMesh(*it.mesh);

    MeshVariant variant = kLit;
    switch (mat.shader()) {
        case ShaderKind::Standard:
            variant = transparent ? kLitAlpha : kLit;
            break;
        case ShaderKind::DetailOverlay:
            variant = kDetail;
            break;
        case ShaderKind::Unlit:
            variant = transparent ? kUnlitAlpha : kUnlit;
            break;
        // Shader kinds without a case of their own are drawn unlit with alpha; whether they blend
        // still depends on `transparent` below.
        default:
            variant = kUnlitAlpha;
            break;
    }
    auto vec = [&](int id, Vector4 fallback) {
        const ShaderPropertyValue* v = FindProp(it, id);
        return v ? v->value : fallback;
    };
    auto tex = [&](int id) -> const Texture2D* {
        const ShaderPropertyValue* v = FindProp(it, id);
        return v ? v->texture.get() : nullptr;
    };
    // Without a main texture (white) or grayscale the lean program gives the same colours.
    unsigned lean = 0;
    if (!tex(ShaderIds::MainTex)) lean |= kMeshNoTex;
    if (Mathf::Clamp01(vec(ShaderIds::GrayscaleAmount, {}).x) <= 0.0f) lean |= kMeshNoGray;
    if ((variant == kLit || variant == kLitAlpha) && !mat.doubleSided && it.mesh->gpu.d == 1u)
        lean |= kMeshVertexLit;
    const Program* program = MeshProgram(variant, lean);
    if (!program) return;
    const Program& pr = *program;
    UseProgram(pr);
    glUniformMatrix4fv(pr.viewProj, 1, GL_FALSE, p.viewProjection.data());
    SetLighting(pr, f.lighting, p);
    Vector4 st = vec(ShaderIds::MainTexST, {1, 1, 0, 0});
    glUniform4f(pr.mainST, st.x, st.y, st.z, st.w);
    Vector4 st2 = vec(ShaderIds::SecondaryTexST, {1, 1, 0, 0});
    glUniform4f(pr.secondST, st2.x, st2.y, st2.z, st2.w);
    glUniform1f(pr.grayscale, Mathf::Clamp01(vec(ShaderIds::GrayscaleAmount, {}).x));
    BindTexture(0, tex(ShaderIds::MainTex));
    if (variant == kDetail) {
        // No overlay texture: a transparent one, so the main texture shows alone.
        const Texture2D* marks = tex(ShaderIds::SecondaryTex);
        GLuint name = marks ? TextureName(marks) : clearTex;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, name);
    }

    if (transparent) {
        glEnable(GL_BLEND);
        // Colour mixes by the source alpha, while alpha itself builds up: 0.5 drawn over 0.5 gives
        // 0.5 + 0.5 * 0.5 = 0.75. With the same factors for both it would fall to 0.5, which shows
        // when a render target is used as a texture later.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent things are still hidden by nearer opaque ones but write no depth, so they do
        // not cut holes in what is drawn after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (mat.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // Outside faces wind clockwise on screen; a mirrored transform turns them around.
    glFrontFace(it.mirrored ? GL_CCW : GL_CW);

    glBindVertexArray(it.mesh->gpu.a);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // GL ES 3.0 has no draw call with a first instance, so the pointers are moved to the batch
    // instead. An offset of 3 gives byte 240: the matrix columns lie at 240, 256, 272 and 288, and
    // the tint at 304.
    size_t base = static_cast<size_t>(batchOffset[batchIndex]) * kInstanceFloats * sizeof(float);
    for (GLuint a = 0; a < 4; ++a)
        glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                              reinterpret_cast<void*>(base + a * 16));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                          reinterpret_cast<void*>(base + 64));
    Draw(static_cast<GLsizei>(sub.indexCount),
         reinterpret_cast<void*>(static_cast<size_t>(sub.indexStart) * 4), static_cast<GLsizei>(batch.count),
         true, static_cast<int>(sub.indexCount / 3));
}

void GLRenderer::Impl::DrawSky(const CameraPass& p, const FrameLighting& L) {
    if (!Ensure(sky, glsl::kSkyVertex, glsl::kSkyFragment, "", "sky")) return;
    UseProgram(sky);
    Matrix4x4 view = p.view;
    // Without the camera's position the inverse turns a point on the screen into a direction, so
    // the sky does not shift as the camera moves.
    view.m[3][0] = view.m[3][1] = view.m[3][2] = 0.0f;  // directions only
    Matrix4x4 inv = (p.projection * view).inverse();
    glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, inv.data());
    glUniform3f(sky.top, L.skyTop.r, L.skyTop.g, L.skyTop.b);
    glUniform3f(sky.horizon, L.skyHorizon.r, L.skyHorizon.g, L.skyHorizon.b);
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is 1, the same as the far plane where the sky lies; a strict less-than
    // test would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The triangle has no vertex buffers, but a core profile still demands that some vertex array
    // is bound.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    glDepthMask(GL_TRUE);
}

void GLRenderer::Impl::DrawShadows(const FrameDrawList& f, const CameraPass& p) {
    if (!Ensure(shadow, glsl::kShadowVertex, glsl::kShadowFragment, "", "shadow")) return;
    UseProgram(shadow);
    glUniformMatrix4fv(shadow.viewProj, 1, GL_FALSE, p.viewProjection.data());
    glEnable(GL_BLEND);
    // The factors for alpha keep the target's own value, so a shadow darkens a picture without
    // changing its coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows slightly towards the viewer in depth, so they do not flicker against the
    // surface they lie on.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstVbo);
    // The pass's first shadow is reached by moving the pointers, as in DrawMeshBatch: shadow 4
    // starts at byte 80 and its alpha is at 96.
    size_t base = static_cast<size_t>(p.shadowFirst) * 20;
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(base));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(base + 16));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(p.shadowCount));
    // This call uses no indices and cannot go through Draw, so it keeps the counts itself, two
    // triangles for each shadow.
    ++stats.drawCalls;
    stats.triangles += 2 * static_cast<int>(p.shadowCount);
    stats.instances += static_cast<int>(p.shadowCount);
    // Left on, the offset would also shift the transparent things drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    (void)f;
}

// Draws one range of the shared particle buffers that PrepareInstances filled. It relies on the
// depth test already being on, and its material must not be null.
void GLRenderer::Impl::DrawGeometry(const FrameDrawList& f, const GeometryRange& g, const CameraPass& p) {
    const Material& m = *g.material;
    if (!Ensure(dynamic, glsl::kDynamicVertex, glsl::kDynamicFragment, "", "particle")) return;
    UseProgram(dynamic);
    glUniformMatrix4fv(dynamic.viewProj, 1, GL_FALSE, p.viewProjection.data());
    Color tint = m.GetColor(Shader::TintPropertyId(m.shader()));
    glUniform4f(dynamic.tint, tint.r, tint.g, tint.b, tint.a);
    Vector4 st =
        m.HasProperty(ShaderIds::MainTexST) ? m.GetVector(ShaderIds::MainTexST) : Vector4{1, 1, 0, 0};
    glUniform4f(dynamic.mainST, st.x, st.y, st.z, st.w);
    BindTexture(0, m.mainTexture().get());
    glEnable(GL_BLEND);
    // Additive particles leave what is behind them at full strength and add to it, without
    // touching the target's alpha. The others blend as transparent meshes do.
    if (m.shader() == ShaderKind::ParticleAdditive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(dynamicVao);
    Draw(static_cast<GLsizei>(g.indexCount), reinterpret_cast<void*>(static_cast<size_t>(g.firstIndex) * 4),
         1, false, static_cast<int>(g.indexCount / 3));
    (void)f;
}

// Draws the batches of one list in order. Interface batches write no depth, so among themselves
// the order alone decides what is on top; depthTest only lets the scene hide a list placed in the
// world.
void GLRenderer::Impl::DrawUI(const UIRange& r, const Matrix4x4& matrix, bool depthTest) {
    if (r.firstBatch == r.endBatch) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glBindVertexArray(uiVao);
    for (uint32_t b = r.firstBatch; b < r.endBatch; ++b) {
        const UIBatch& batch = uiMesh.batches[b];
        // The batch that PrepareUI opens for a list may have stayed empty.
        if (batch.indexCount == 0) continue;
        BindTexture(0, batch.texture);
        BindTexture(1, batch.fontPage);
        Color tint = Color::white();
        float gray = 0.0f;
        if (batch.material) {
            tint = batch.material->GetColor(Shader::TintPropertyId(batch.material->shader()));
            gray = batch.material->GetFloat(ShaderIds::GrayscaleAmount);
        }
        unsigned needs = uiBatchNeeds[b];
        // Tint and grayscale come from the material and not from the vertices, so PrepareUI could
        // not count them and the bit is added here.
        if (tint != Color::white() || gray > 0.0f) needs |= kUIEffect;
        const Program& pr = UIProgram(needs);
        UseProgram(pr);
        glUniformMatrix4fv(pr.matrix, 1, GL_FALSE, matrix.data());
        glUniform4f(pr.tint, tint.r, tint.g, tint.b, tint.a);
        glUniform1f(pr.grayscale, Mathf::Clamp01(gray));
        Draw(static_cast<GLsizei>(batch.indexCount),
             reinterpret_cast<void*>(static_cast<size_t>(batch.firstIndex) * 4), 1, false,
             static_cast<int>(batch.indexCount / 3));
    }
    // The mesh and particle draws do not turn the depth test on themselves, and a world list may
    // be followed by more of them in the same pass.
    glEnable(GL_DEPTH_TEST);
}

// Draws one camera: opaque batches, the sky, blob shadows, then the transparent list. The shadows
// need the depth of the opaque things, and the transparent ones need everything behind them
// already in the picture.
void GLRenderer::Impl::DrawPass(const FrameDrawList& f, const CameraPass& p) {
    GLuint fbo = 0;
    if (p.target) {
        fbo = EnsureTarget(p.target);
        // A target that cannot be made loses only its own pass; the others are still drawn.
        if (!fbo) return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLint vx = static_cast<GLint>(p.viewport.x), vy = static_cast<GLint>(p.viewport.y);
    GLsizei vw = static_cast<GLsizei>(p.viewport.width), vh = static_cast<GLsizei>(p.viewport.height);
    glViewport(vx, vy, vw, vh);
    // glClear does not respect the viewport, so the scissor keeps it inside the camera's
    // rectangle. Other cameras' parts of the screen would be wiped without it.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const FrameLighting& L = f.lighting;
    switch (p.clearFlags) {
        case Camera::ClearFlags::Skybox:
            // The sky is drawn over every pixel the opaque things leave, so only depth is cleared.
            if (Ensure(sky, glsl::kSkyVertex, glsl::kSkyFragment, "", "sky")) {
                glClear(GL_DEPTH_BUFFER_BIT);
            } else {
                // Without a sky shader nothing would fill the gaps later, so the horizon colour is
                // laid down now.
                glClearColor(L.skyHorizon.r, L.skyHorizon.g, L.skyHorizon.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            break;
        case Camera::ClearFlags::SolidColor:
            glClearColor(p.background.r, p.background.g, p.background.b, p.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (uint32_t b = p.opaqueFirst; b < p.opaqueFirst + p.opaqueCount; ++b)
        DrawMeshBatch(f, b, p, false);
    // The sky after the opaque things, at the far plane: only the pixels they left are shaded.
    if (p.clearFlags == Camera::ClearFlags::Skybox) DrawSky(p, L);
    if (p.shadowCount > 0) DrawShadows(f, p);
    // Meshes, particles and world interface share one list and are drawn strictly in its order, so
    // the three kinds can lie between one another in depth.
    for (uint32_t i = p.transparentFirst; i < p.transparentFirst + p.transparentCount; ++i) {
        const TransparentEntry& e = f.transparent[i];
        switch (e.kind) {
            case TransparentEntry::Kind::Mesh:
                DrawMeshBatch(f, e.index, p, true);
                break;
            case TransparentEntry::Kind::Geometry:
                DrawGeometry(f, f.geometry[e.index], p);
                break;
            case TransparentEntry::Kind::WorldUI:
                // The same index picks the batches built from the list and the matrix that places
                // it: first into the world, then through the camera.
                DrawUI(worldUIRanges[e.index], p.viewProjection * f.worldUI[e.index].world, true);
                break;
        }
    }
    glDepthMask(GL_TRUE);
    ++stats.passes;
}

GLRenderer::GLRenderer() : _impl(std::make_unique<Impl>()) {}

std::unique_ptr<GLRenderer> GLRenderer::Create(std::string* error) {
    std::unique_ptr<GLRenderer> r(new GLRenderer());
    // Registered before Init, so that when Init fails the destructor has a valid owner to
    // unregister.
    r->_impl->owner = GpuResources::RegisterOwner(r.get());
    if (!r->_impl->Init(error)) return nullptr;
    return r;
}

GLRenderer::~GLRenderer() {
    // _impl still exists at this point, so names handed to ReleaseGpu during the call join the
    // queue and are deleted when _impl goes.
    GpuResources::UnregisterOwner(_impl->owner);
    if (Runtime* rt = Runtime::CurrentOrNull()) {
        // The queue is left alone when another renderer has taken over as its backend.
        if (rt->HasState<RenderQueue>() && RenderQueue::Get().backend() == this)
            RenderQueue::Get().SetBackend(nullptr);
    }
}

// Makes no GL call: the names are only noted, and the next Render or the destructor deletes them.
void GLRenderer::ReleaseGpu(GpuResourceKind kind, const GpuHandles& handles) {
    _impl->pending.push_back({kind, handles});
}

const GLRenderer::Stats& GLRenderer::lastStats() const {
    return _impl->stats;
}
bool GLRenderer::isGles() const {
    return _impl->gles;
}
const std::string& GLRenderer::versionString() const {
    return _impl->version;
}
const std::string& GLRenderer::rendererString() const {
    return _impl->renderer;
}
void GLRenderer::Finish() {
    glFinish();
}

// Clears the whole window whatever scissor was left on. The alpha is always 1, and depth is not
// touched.
void GLRenderer::ClearScreen(Color color) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The order matters: old names are freed, the frame's data is uploaded, and only then do the
// passes and the screen interface draw from it.
void GLRenderer::Render(const FrameDrawList& f) {
    Impl& I = *_impl;
    I.FlushPending();
    I.stats = {};
    // Other code may have used GL since the last frame, so the program cache is not believed
    // across frames.
    I.boundProgram = 0;
    I.screenW = f.screenWidth;
    I.screenH = f.screenHeight;

    I.PrepareUI(f);
    I.PrepareInstances(f);

    bool screenPass = false;
    for (const CameraPass& p : f.passes) {
        I.DrawPass(f, p);
        screenPass = screenPass || !p.target;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, I.screenW, I.screenH);
    // When no camera drew to the window its back buffer may hold anything, so it is made black
    // before the interface goes on top.
    if (!screenPass) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < f.screenUI.size(); ++i) {
        const UIDrawList& list = *f.screenUI[i].list;
        // A list may be laid out for a size of its own: one made for 1080 x 1920 fills a window of
        // 540 x 960 at half scale, because the viewport stays that of the window.
        float w = list.targetWidth > 0 ? static_cast<float>(list.targetWidth) : static_cast<float>(I.screenW);
        float h =
            list.targetHeight > 0 ? static_cast<float>(list.targetHeight) : static_cast<float>(I.screenH);
        I.DrawUI(I.screenUIRanges[i], OrthoPixels(w, h), false);
    }
    // With no vertex array bound, an index buffer bound later by other code cannot change one of
    // ours.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    TextMeshBuilder::Get().EndFrame();
    I.ThrottleFrames();
}

// The size given with the last Render, or 1 before the first.
int GLRenderer::screenWidth() const {
    return _impl->screenW;
}
int GLRenderer::screenHeight() const {
    return _impl->screenH;
}

// Rows count from the top of the screen, and `out` must have room for width * count * 4 bytes. It
// reads the back buffer, so it belongs after Render and before the swap.
bool GLRenderer::ReadScreenRows(int first, int count, uint8_t* out) {
    Impl& I = *_impl;
    const int w = I.screenW, h = I.screenH;
    if (first < 0 || count <= 0 || first + count > h || w <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts from the bottom: with a height of 1920, the top 100 rows begin at 1920 - 0 - 100 =
    // 1820.
    glReadPixels(0, h - first - count, w, count, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // An error left over from an earlier GL call is reported here as well and also gives false.
    if (glGetError() != GL_NO_ERROR) return false;
    FlipRows(out, w, count, I.scratch);
    return true;
}

bool GLRenderer::ReadPixels(const RenderTexture* target, Texture2D& out) {
    Impl& I = *_impl;
    int w = I.screenW, h = I.screenH;
    GLuint fbo = 0;
    if (target) {
        // A target this renderer has not made yet has nothing to read; it is refused rather than
        // created empty.
        if (target->gpu.owner != I.owner || !target->gpu.a) return false;
        fbo = target->gpu.a;
        w = target->width();
        h = target->height();
    }
    if (w <= 0 || h <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // GL_BACK exists only for the window's own framebuffer; a render target reads from its colour
    // attachment.
    if (!fbo) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (out.width() != w || out.height() != h) out = Texture2D(w, h, out.name());
    auto& px = out.pixels();
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    FlipRows(px.data(), w, h, I.scratch);
    // The pixels were written directly, so the texture must be told, or an earlier upload of it
    // would go on being used.
    out.MarkChanged();
    return true;
}

}  // namespace engine
