/*
 * Holds the GLSL source for meshes, the sky, blob shadows, world-space triangles and the UI, as
 * pairs of vertex and fragment bodies. In each pair the vertex stage's outputs must match the
 * fragment stage's inputs by name and type. Attribute locations are fixed in the text, so the
 * vertex arrays bound for a draw have to follow them. The mesh pair must be built with the same
 * defines in both stages, because VERTEX_LIT changes what passes between them and which stage
 * computes the light.
 */
#pragma once
// Shader bodies in the OpenGL ES 3.0 subset. The renderer prepends the version line (300 es or
// 330 core) and a few #defines choosing the variant.
namespace engine::glsl {

// The model matrix comes per instance as four columns. The normal step relies on those columns
// being perpendicular: with x scaled by 2, a normal x of 1 becomes 1/4 and then 1/2 after the
// matrix, which is the inverse scale it needs; the 1e-8 floor avoids a division by zero on a
// flattened axis. The ST uniforms hold scale in xy and offset in zw, so u = 0.5 with scale 2 and
// offset 0.25 gives 1.25. u_toLight is used without normalizing, so it must have unit length.
inline constexpr const char* kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_tint;
uniform mat4 u_viewProj;
uniform vec4 u_mainST;
uniform vec4 u_secondST;
#ifdef VERTEX_LIT
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
uniform float u_specular;
out vec3 v_light;
out vec3 v_highlight;
#else
out vec3 v_normal;
out vec3 v_world;
#endif
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_color;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix: divide by the squared axis lengths.
    vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
    vec3 normal = mat3(model) * (a_normal / max(s2, vec3(1e-8)));
    v_uv = a_uv * u_mainST.xy + u_mainST.zw;
    v_uv2 = a_uv * u_secondST.xy + u_secondST.zw;
    v_color = a_color * i_tint;
#ifdef VERTEX_LIT
    // The same light as the fragment path, once per vertex (used for flat-faced meshes, where it
    // comes out the same): the rasteriser then interpolates one colour, not a normal and a position,
    // and lights no pixel.
    vec3 n = normalize(normal);
    float ndl = max(dot(n, u_toLight), 0.0);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 view = normalize(u_cameraPos - world.xyz);
    vec3 h = normalize(u_toLight + view);
    float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) * u_specular : 0.0;
    v_light = ambient + u_lightColor * ndl;
    v_highlight = u_lightColor * highlight;
#ifdef NO_TEX
    v_color.rgb = v_color.rgb * v_light + v_highlight;
#endif
#else
    v_normal = normal;
    v_world = world.xyz;
#endif
    gl_Position = u_viewProj * world;
}
)";

// Works in a fixed order: base colour, overlay mixed in by its own alpha, light, grayscale, then
// alpha, which is forced to 1 unless TRANSPARENT is set. With VERTEX_LIT and NO_TEX the colour
// arrives already lit, so lighting it here would apply the light twice. For the overlay's mip
// level, a footprint of 16 by 1 texels has a longer axis at level 4 and a mean at level 2, so 2 is
// used; at 64 by 1 these are 6 and 3, and the clamp raises the result to 4. Per-pixel light turns
// the normal round on back faces, so both sides are lit.
inline constexpr const char* kMeshFragment = R"(
precision highp float;
uniform sampler2D u_mainTex;
uniform sampler2D u_secondTex;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
uniform float u_specular;
uniform float u_grayscale;
#ifdef VERTEX_LIT
in vec3 v_light;
in vec3 v_highlight;
#else
in vec3 v_normal;
in vec3 v_world;
#endif
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
// NO_TEX (no main texture) and NO_GRAY (no grayscale) leave out work that would change nothing: a
// software rasteriser pays for every texture read and every branch on every pixel. VERTEX_LIT has
// the vertex shader light it (one-sided flat faces only: a pixel's side is not known there).
void main() {
#ifdef NO_TEX
    vec4 albedo = v_color;
#else
    vec4 albedo = texture(u_mainTex, v_uv) * v_color;
#endif
#ifdef DETAIL
    // The overlay lies on the ground, seen nearly edge-on far away. Its mip level comes from the
    // geometric mean of the footprint's two axes (at most two levels finer than plain trilinear),
    // not from the longer one: thin far lines keep their strength instead of fading and breaking
    // up, for one sample, where hardware anisotropic filtering costs a software rasteriser many.
    vec2 texels = vec2(textureSize(u_secondTex, 0));
    vec2 ddx = dFdx(v_uv2) * texels, ddy = dFdy(v_uv2) * texels;
    float lx = dot(ddx, ddx), ly = dot(ddy, ddy);
    float longer = 0.5 * log2(max(max(lx, ly), 1e-8));
    float lod = clamp(0.25 * log2(max(lx * ly, 1e-16)), longer - 2.0, longer);
    vec4 marks = textureLod(u_secondTex, v_uv2, max(lod, 0.0));
    albedo.rgb = mix(albedo.rgb, marks.rgb, marks.a);
#endif
#if defined(LIT) && defined(VERTEX_LIT)
#ifdef NO_TEX
    vec3 rgb = albedo.rgb;
#else
    vec3 rgb = albedo.rgb * v_light + v_highlight;
#endif
#elif defined(LIT)
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, u_toLight), 0.0);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 view = normalize(u_cameraPos - v_world);
    vec3 h = normalize(u_toLight + view);
    float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) * u_specular : 0.0;
    vec3 rgb = albedo.rgb * (ambient + u_lightColor * ndl) + u_lightColor * highlight;
#else
    vec3 rgb = albedo.rgb;
#endif
#ifndef NO_GRAY
    float g = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = mix(rgb, vec3(g), u_grayscale);
#endif
#ifdef TRANSPARENT
    o_color = vec4(rgb, albedo.a);
#else
    o_color = vec4(rgb, 1.0);
#endif
}
)";

// Needs a draw of three vertices and no attributes: ids 0, 1 and 2 give (-1,-1), (3,-1) and
// (-1,3), which cover the whole screen. Depth comes out exactly on the far plane. The unprojected
// point is used directly as a direction, so u_invViewProj has to come from a view without the
// camera's translation.
inline constexpr const char* kSkyVertex = R"(
precision highp float;
uniform mat4 u_invViewProj;
out vec3 v_dir;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
    v_dir = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Directions at or below the horizon clamp to 0 and get the plain horizon colour. The 0.6 power
// brings the top colour in early: d.y = 0.5 gives about 0.66.
inline constexpr const char* kSkyFragment = R"(
precision highp float;
uniform vec3 u_top;
uniform vec3 u_horizon;
in vec3 v_dir;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 d = normalize(v_dir);
    float t = pow(clamp(d.y, 0.0, 1.0), 0.6);
    o_color = vec4(mix(u_horizon, u_top, t), 1.0);
}
)";

// i_disc is a centre in xyz and a radius in w, and the quad is laid flat in the world's xz plane.
// Disc (2, 0, 3, 0.5) with corner (1, -1) lands at (2.5, 0, 2.5). Corners must span -1 to 1, since
// the fragment stage takes length 1 as the rim.
inline constexpr const char* kShadowVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_disc;
layout(location = 2) in float i_alpha;
uniform mat4 u_viewProj;
out vec2 v_corner;
out float v_alpha;
void main() {
    v_corner = a_corner;
    v_alpha = i_alpha;
    vec3 p = i_disc.xyz + vec3(a_corner.x * i_disc.w, 0.0, a_corner.y * i_disc.w);
    gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// Full strength up to 0.35 of the radius, half at 0.675 and nothing from 1 outwards, so the quad's
// corners, at about 1.41, stay invisible and the shape looks round.
inline constexpr const char* kShadowFragment = R"(
precision highp float;
in vec2 v_corner;
in float v_alpha;
layout(location = 0) out vec4 o_color;
void main() {
    float d = length(v_corner);
    float a = v_alpha * (1.0 - smoothstep(0.35, 1.0, d));
    o_color = vec4(0.0, 0.0, 0.0, a);
}
)";

// Positions are already in world space, with no model matrix, so triangles from different objects
// can share one draw if they share texture, scale and offset.
inline constexpr const char* kDynamicVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec4 u_mainST;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv * u_mainST.xy + u_mainST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Unlit, and the texture is sampled in every case, so plain-coloured geometry needs a white
// texture bound.
inline constexpr const char* kDynamicFragment = R"(
precision highp float;
uniform sampler2D u_mainTex;
uniform vec4 u_tint;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_mainTex, v_uv) * v_color * u_tint;
}
)";

// v_pos is passed on before u_matrix, so clip rectangles are in the same units as a_position and
// still hold when the matrix tilts the canvas. Clip and mode are interpolated, so the three
// vertices of a triangle must carry equal values.
inline constexpr const char* kUIVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_clip;
layout(location = 4) in float a_mode;
uniform mat4 u_matrix;
out vec2 v_pos;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_clip;
out float v_mode;
void main() {
    v_pos = a_position;
    v_uv = a_uv;
    v_color = a_color;
    v_clip = a_clip;
    v_mode = a_mode;
    gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
}
)";

// Mode 0 multiplies by the texture, mode 1 takes coverage from the font's alpha, and higher modes
// keep the plain vertex colour; the thresholds lie halfway, to absorb interpolation error. The
// clip rectangle is min x, min y, max x, max y, edges included. A mode whose define is absent
// falls back to plain colour, so a batch's variant must cover the modes in it.
inline constexpr const char* kUIFragment = R"(
precision highp float;
uniform sampler2D u_tex;
uniform sampler2D u_font;
uniform vec4 u_tint;
uniform float u_grayscale;
in vec2 v_pos;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_clip;
in float v_mode;
layout(location = 0) out vec4 o_color;
// Built in variants for what a batch needs (UI_TEX, UI_FONT, UI_CLIP, UI_EFFECT): a software
// rasteriser runs every branch for every pixel, so a plain-colour batch must not sample at all.
void main() {
#ifdef UI_CLIP
    if (v_pos.x < v_clip.x || v_pos.y < v_clip.y || v_pos.x > v_clip.z || v_pos.y > v_clip.w) discard;
#endif
    vec4 c = v_color;
#if defined(UI_TEX) && defined(UI_FONT)
    if (v_mode < 0.5) {
        c *= texture(u_tex, v_uv);
    } else if (v_mode < 1.5) {
        c.a *= texture(u_font, v_uv).a;
    }
#elif defined(UI_TEX)
    if (v_mode < 0.5) c *= texture(u_tex, v_uv);
#elif defined(UI_FONT)
    if (v_mode > 0.5 && v_mode < 1.5) c.a *= texture(u_font, v_uv).a;
#endif
#ifdef UI_EFFECT
    c *= u_tint;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(g), u_grayscale);
#endif
    o_color = c;
}
)";

}  // namespace engine::glsl
