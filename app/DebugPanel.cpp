/*
 * Draws a window of buttons over the game, one for each debug action, and runs the action whose
 * button is pressed. Install makes one panel for the runtime and hooks Frame into it; Frame
 * handles F1, makes the overlay when needed and passes it Build, which lays out the window. Build
 * also notes where it drew each button, and ButtonRect answers from those notes. Whether the panel
 * is open decides if anything is drawn and if pointer events are held back from the game.
 */
#include "app/DebugPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/text/Font.h"
#include "match/GameManager.h"
#include "profile/PlayerProfile.h"
#include "services/PropConst.h"
#include "services/debug/DebugOptions.h"

namespace app {

namespace {
using Integration::DebugOptions;
using PlayerControl::PlayerProfile;
using P = RuntimeSettings::PropConst;

// The runtime's panel: made once, freed with the runtime (its hook goes with it).
struct PanelSlot {
    std::unique_ptr<DebugPanel> panel;
};

// Readable on a phone-sized screen: about 1/56 of the height, never below ImGui's own 13 px.
int FontHeightFor(int screenHeight) {
    // A height of 1280 gives 22.86, rounded to 23; 600 gives 11, raised to 13; 4000 gives 71, cut
    // to 64.
    return std::clamp(static_cast<int>(std::lround(screenHeight / 56.0)), 13, 64);
}
}  // namespace

DebugPanel* DebugPanel::Install(bool open) {
    PanelSlot& slot = engine::Runtime::Current().State<PanelSlot>();
    if (!slot.panel) {
        // The constructor is private, so make_unique could not call it. A later Install finds the
        // panel here and only sets whether it is open, without adding a second hook.
        slot.panel.reset(new DebugPanel());
        DebugPanel* p = slot.panel.get();
        p->_hook =
            engine::Runtime::Current().AddHook(engine::FramePhase::Events, kHookOrder, [p] { p->Frame(); });
    }
    slot.panel->SetOpen(open);
    return slot.panel.get();
}

DebugPanel* DebugPanel::Current() {
    return engine::Runtime::Current().State<PanelSlot>().panel.get();
}

DebugPanel::~DebugPanel() = default;

void DebugPanel::SetOpen(bool open) {
    _open = open;
    // Opening needs no more than the flag, as the next Frame does the rest. Closing drops the
    // button places, so that ButtonRect finds nothing while no button is drawn.
    if (open) return;
    _buttons.clear();
    if (_overlay) _overlay->Hide();
}

std::optional<engine::Rect> DebugPanel::ButtonRect(const std::string& actionName) const {
    auto it = _buttons.find(actionName);
    if (it == _buttons.end()) return std::nullopt;
    return it->second;
}

bool DebugPanel::Takes(const engine::PointerEvent& e) {
    return _open && _overlay && _overlay->Takes(e);
}

void DebugPanel::Frame() {
    // Read before the check below, or F1 could never open a closed panel.
    if (engine::InputQueue::Get().Pressed(engine::KeyEvent::Key::F1)) SetOpen(!_open);
    if (!_open) return;
    // The font is made for the screen it is shown on; a new size makes it again.
    const int fontHeight = FontHeightFor(engine::Application::screenHeight());
    if (!_overlay || fontHeight != _fontHeight) {
        _fontHeight = fontHeight;
        std::string file = engine::FontLibrary::FindFontFile("DejaVu Sans", false);
        if (file.empty())
            file = engine::FontLibrary::FindFontFile(engine::FontLibrary::kDefaultFamily, false);
        _overlay = std::make_unique<engine::ImGuiOverlay>(file, static_cast<float>(fontHeight));
    }
    _overlay->Frame(engine::Time::unscaledDeltaTime(), [this] { Build(); });
}

void DebugPanel::Build() {
    const ImGuiIO& io = ImGui::GetIO();
    // Filled anew on each pass, so buttons in a folded category have no place.
    _buttons.clear();
    const float margin = static_cast<float>(_fontHeight);
    ImGui::SetNextWindowPos(ImVec2(margin, margin * 3.0f), ImGuiCond_Once);
    // A fixed width the buttons fill; the height always fits what is unfolded.
    ImGui::SetNextWindowSize(ImVec2(std::min(io.DisplaySize.x - 2.0f * margin, margin * 20.0f), 0.0f),
                             ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(1.0f);
    bool open = true;
    // Begin returns false when the window is folded, yet ImGui still wants the matching End. The
    // title bar's close button clears the local flag.
    if (!ImGui::Begin(kTitle, &open, ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::End();
        if (!open) SetOpen(false);
        return;
    }
    if (PlayerProfile::IsReady()) {
        ImGui::Text("Level %lld   Coins %lld   Stars %lld",
                    static_cast<long long>(PlayerProfile::GetLongValue(P::CurrentLevel)),
                    static_cast<long long>(PlayerProfile::GetLongValue(P::SoftCurrency)),
                    static_cast<long long>(PlayerProfile::GetLongValue(P::TotalStars)));
    } else {
        ImGui::TextDisabled("The profile is not ready yet");
    }
    const GM::GameManager* match = GM::GameManager::Instance();
    const bool inLevel = match && match->GameRunning();
    DebugOptions& options = DebugOptions::Current();
    std::string category;
    bool shown = false;
    for (const DebugOptions::Action& a : DebugOptions::Actions()) {
        // A header starts whenever the category changes, so actions of one category must stand
        // next to each other in the list.
        if (a.Category != category) {
            category = a.Category;
            shown = ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
        }
        if (!shown) continue;
        // Stars can only be given in a running level.
        const bool usable = a.Run != &DebugOptions::SetFiveStars || inLevel;
        // Begin and End of the disabled state must pair up; both test the same constant, which
        // running the action in between cannot change.
        if (!usable) ImGui::BeginDisabled();
        if (ImGui::Button(a.Name.c_str(), ImVec2(-1.0f, 0.0f))) options.Invoke(a);
        const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
        // ImGui counts y downwards from the top. On a display 1280 high, a button from 200 to 230
        // gets y = 1280 - 230 = 1050 and height 30.
        _buttons[a.Name] = engine::Rect{lo.x, io.DisplaySize.y - hi.y, hi.x - lo.x, hi.y - lo.y};
        if (!usable) ImGui::EndDisabled();
    }
    ImGui::Separator();
    ImGui::TextDisabled("F1 closes this panel");
    ImGui::End();
    // Closed only after the loop, which would otherwise fill the cleared button places again.
    if (!open) SetOpen(false);
}

}  // namespace app
