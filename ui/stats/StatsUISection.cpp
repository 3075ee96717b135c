#include "ui/stats/StatsUISection.h"

#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"
#include "ui/stats/PlayerStatsUI.h"

namespace UI::Stats {

namespace {
struct SectionState {
    engine::Ref<StatsUISection> instance;
};
SectionState& S() {
    return engine::Runtime::Current().State<SectionState>();
}
}  // namespace

StatsUISection* StatsUISection::Instance() {
    return S().instance.get();
}

void StatsUISection::Awake() {
    S().instance = this;
    OverlaySection::Awake();
}

void StatsUISection::OnDestroy() {
    if (S().instance.get() == this) S().instance = nullptr;
}

void StatsUISection::OnCloseBtn() {
    // The back key while typing ends the typing (and saves the name) before it closes anything.
    if (engine::InputField* typing = engine::InputField::Focused()) {
        typing->DeactivateInputField();
        return;
    }
    OverlaySection::OnCloseBtn();
}

}  // namespace UI::Stats
