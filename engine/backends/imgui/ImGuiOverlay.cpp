/*
 * Runs a private Dear ImGui context and turns its output into the engine's UI triangles. Frame
 * makes that context current, feeds it input, runs the caller's build function, notes where the
 * windows ended up and submits the drawing. Takes tests pointer events against those noted
 * rectangles, so hit testing works from the last frame built. ImGui measures y down from the top
 * and the engine up from the bottom, so y is flipped both on the way in and on the way out.
 */
#include "engine/backends/imgui/ImGuiOverlay.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {
constexpr float kImGuiFontPixels = 13.0f;  // the size ImGui's sizes are made for

// The result is used directly as an index into KeysDown; -1 marks a key that Feed skips.
int ImGuiKeyOf(KeyEvent::Key k) {
    switch (k) {
        case KeyEvent::Key::Escape:
            return ImGuiKey_Escape;
        case KeyEvent::Key::Backspace:
            return ImGuiKey_Backspace;
        case KeyEvent::Key::Delete:
            return ImGuiKey_Delete;
        case KeyEvent::Key::Return:
            return ImGuiKey_Enter;
        case KeyEvent::Key::Tab:
            return ImGuiKey_Tab;
        case KeyEvent::Key::Left:
            return ImGuiKey_LeftArrow;
        case KeyEvent::Key::Right:
            return ImGuiKey_RightArrow;
        case KeyEvent::Key::Home:
            return ImGuiKey_Home;
        case KeyEvent::Key::End:
            return ImGuiKey_End;
        default:
            return -1;
    }
}
}  // namespace

ImGuiOverlay::ImGuiOverlay(const std::string& fontFile, float fontPixels) {
    // Another ImGui context may be in use, so it is put back at the end; if there was none, this
    // one stays current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    io.BackendPlatformName = "pitchdash";
    io.BackendRendererName = "pitchdash-ui";
    // The keyboard map of 1.86: our key ids are ImGui's own.
    for (int k = 0; k < ImGuiKey_COUNT; ++k)
        io.KeyMap[k] = k;
    fontPixels = std::max(fontPixels, 8.0f);
    ImFont* font = nullptr;
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined simply leads to
    // the built-in font.
    if (!fontFile.empty() && std::filesystem::is_regular_file(fontFile, ec))
        font = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), fontPixels);
    if (!font) {
        ImFontConfig config;
        // The built-in font is a bitmap, so it is enlarged by whole steps to stay sharp: 30 pixels
        // gives 30 / 13 = 2.3, rounded to 2, hence 26.
        config.SizePixels = kImGuiFontPixels * std::max(1.0f, std::round(fontPixels / kImGuiFontPixels));
        io.Fonts->AddFontDefault(&config);
    }
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    // Must come before the two roundings below, which are already in final pixels and would
    // otherwise be scaled again.
    style.ScaleAllSizes(fontPixels / kImGuiFontPixels);
    style.WindowRounding = fontPixels * 0.3f;
    style.FrameRounding = fontPixels * 0.2f;

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the atlas, so the font has to be added by now. The pixels belong to ImGui and are
    // gone after ClearTexData, hence the copy first.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    _font = std::make_unique<Texture2D>(w, h, "ImGui font");
    std::copy(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, _font->pixels().begin());
    _font->mipmaps = false;
    _font->MarkChanged();
    // The texture id is the Texture2D pointer itself, which Submit casts back.
    io.Fonts->SetTexID(static_cast<ImTextureID>(_font.get()));
    io.Fonts->ClearTexData();
    ImGui::SetCurrentContext(previous ? previous : _context);
}

ImGuiOverlay::~ImGuiOverlay() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(_context);
    // If the destroyed context was the current one, null is set rather than a dangling pointer.
    ImGui::SetCurrentContext(previous == _context ? nullptr : previous);
}

// With no windows and no remembered presses, Takes returns false even for the rest of a press that
// began on a window. The button is also let go, so ImGui does not resume with a stuck press.
void ImGuiOverlay::Hide() {
    _windows.clear();
    _pressOnWindow.clear();
    _mouse.clear();
    _mouseDown = false;
    _wantsKeyboard = false;
    _list.Clear();
}

bool ImGuiOverlay::Takes(const PointerEvent& e) {
    // An unseen pointer id starts as false, so a move without a press on a window goes to the
    // game. The Down event decides for the whole press: dragging off a window stays taken, and
    // dragging onto one does not.
    bool& onWindow = _pressOnWindow[e.pointerId];
    if (e.type == PointerEvent::Type::Down) {
        onWindow = std::any_of(_windows.begin(), _windows.end(),
                               [&](const Rect& r) { return r.Contains(e.position); });
    }
    // Copied before the reset, so the Up that ends a taken press is itself still taken.
    const bool taken = onWindow;
    if (e.type == PointerEvent::Type::Up) onWindow = false;
    return taken;
}

void ImGuiOverlay::Feed() {
    ImGuiIO& io = ImGui::GetIO();
    const auto height = static_cast<float>(Application::screenHeight());
    const InputQueue& input = InputQueue::Get();
    for (const PointerEvent& e : input.framePointers()) {
        // The mouse, or the first finger: ImGui has one pointer.
        if (e.pointerId > 0) continue;
        _mouse.push_back({{e.position.x, height - e.position.y}, e.type != PointerEvent::Type::Up});
    }
    // One button change is used up per frame, so a backlog can build; past the limit the oldest
    // steps are dropped.
    if (_mouse.size() > InputQueue::kMaxQueued)
        _mouse.erase(_mouse.begin(), _mouse.end() - InputQueue::kMaxQueued);
    // Moves up to and including one change of the button.
    while (!_mouse.empty()) {
        // For Down, Move, Up queued together, this frame stops after Down, and the next one takes
        // Move and Up.
        const MouseStep step = _mouse.front();
        _mouse.pop_front();
        _mousePos = step.position;
        if (step.down != _mouseDown) {
            _mouseDown = step.down;
            break;
        }
    }
    io.MousePos = ImVec2(_mousePos.x, _mousePos.y);
    io.MouseDown[0] = _mouseDown;

    // Key releases are not used: a key counts as down just for a frame that has a down event for
    // it.
    for (bool& down : io.KeysDown)
        if (down) down = false;
    for (const KeyEvent& k : input.frameKeys()) {
        const int key = ImGuiKeyOf(k.key);
        if (key >= 0 && k.down) io.KeysDown[key] = true;
    }
    if (!input.frameText().empty()) io.AddInputCharactersUTF8(input.frameText().c_str());
}

void ImGuiOverlay::Frame(float deltaTime, const std::function<void()>& build) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    const auto width = static_cast<float>(std::max(1, Application::screenWidth()));
    const auto height = static_cast<float>(std::max(1, Application::screenHeight()));
    io.DisplaySize = ImVec2(width, height);
    // ImGui requires a positive time step, so a paused or first frame passes 1/60 s instead.
    io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    // Has to run before NewFrame, which reads the input state set here.
    Feed();
    ImGui::NewFrame();
    if (build) build();
    ImGui::Render();
    _wantsKeyboard = io.WantCaptureKeyboard;

    // Where the windows are, for the next frame's pointer events.
    _windows.clear();
    for (ImGuiWindow* w : _context->Windows) {
        // ImGui keeps windows that are no longer shown; counting them would block the game's input
        // over empty screen.
        if (!w->Active || w->Hidden) continue;
        const ImRect r = w->Rect();
        // The bottom edge becomes the origin: on a screen 1000 high, a window from y 100 to 300
        // gets y = 700 and height 200.
        _windows.push_back(Rect{r.Min.x, height - r.Max.y, r.GetWidth(), r.GetHeight()});
    }
    Submit();
    ImGui::SetCurrentContext(previous ? previous : _context);
}

void ImGuiOverlay::Submit() {
    _list.Clear();
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data || !data->Valid || data->TotalIdxCount == 0) return;
    const float height = data->DisplaySize.y;
    _list.targetWidth = static_cast<int>(data->DisplaySize.x);
    _list.targetHeight = static_cast<int>(height);
    UITriangles t;
    t.texture = _font.get();
    t.vertices.reserve(static_cast<size_t>(data->TotalIdxCount));
    t.indices.reserve(static_cast<size_t>(data->TotalIdxCount));
    // Closes the current batch. Batches split where the texture changes, which keeps ImGui's
    // back-to-front order.
    auto flush = [&] {
        if (!t.indices.empty()) _list.Add(std::move(t));
        t = UITriangles{};
    };
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* cl = data->CmdLists[n];
        for (const ImDrawCmd& cmd : cl->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const auto* texture = static_cast<const Texture2D*>(cmd.TextureId);
            if (texture != t.texture) {
                flush();
                t.texture = texture;
            }
            // Our lists have y up from the bottom; ImGui's clip rectangles are from the top.
            const Vector4 clip{cmd.ClipRect.x, height - cmd.ClipRect.w, cmd.ClipRect.z,
                               height - cmd.ClipRect.y};
            // Writes one vertex per index instead of sharing them, because the clip rectangle is
            // stored in the vertex and differs between commands. An index outside its buffer ends
            // the command early.
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const size_t at = cmd.IdxOffset + i;
                if (at >= static_cast<size_t>(cl->IdxBuffer.Size)) break;
                const size_t vi = cmd.VtxOffset + cl->IdxBuffer[static_cast<int>(at)];
                if (vi >= static_cast<size_t>(cl->VtxBuffer.Size)) break;
                const ImDrawVert& v = cl->VtxBuffer[static_cast<int>(vi)];
                UIVertex out;
                out.position = {v.pos.x, height - v.pos.y};
                out.uv = {v.uv.x, 1.0f - v.uv.y};  // our textures have v = 0 at the bottom
                out.color = v.col;                 // both RGBA8 in memory order
                out.clip = clip;
                out.mode = UIVertex::Textured;
                t.indices.push_back(static_cast<uint32_t>(t.vertices.size()));
                t.vertices.push_back(out);
            }
        }
    }
    // The last batch has no texture change after it to close it.
    flush();
    if (!_list.commands.empty()) RenderQueue::Get().SubmitUI(_list, nullptr, kSortingOrder);
}

}  // namespace engine
