#include "ui/scrolls/LevelMapLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "ui/art/UIArt.h"
#include "ui/scrolls/LevelCellLayout.h"
#include "ui/scrolls/LevelCellView.h"
#include "ui/scrolls/LevelScrollManager.h"

namespace UI::Scrolls {

namespace {
constexpr float kSpacing = 24.0f;
constexpr float kReferenceWidth = 1080.0f;

const engine::Template* CellTemplate() {
    static constexpr const char* kPath = "UI/LevelCell";
    if (const auto* t = engine::TemplateLibrary::Find(kPath)) return t;
    return engine::TemplateLibrary::Register(kPath, [] { return BuildLevelCell(nullptr)->gameObject(); });
}
}  // namespace

LevelScrollManager* BuildLevelMap(engine::Transform* parent, float centreY) {
    auto* strip = engine::CreateUIObject("LevelStrip", parent)->GetComponent<engine::RectTransform>();
    strip->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip->SetPivot({0.5f, 0.5f});
    strip->SetSizeDelta({0.0f, kLevelStripHeight});
    strip->SetAnchoredPosition({0.0f, centreY});
    // Touches anywhere on the strip drag it.
    auto* hit = strip->gameObject()->AddComponent<engine::Image>();
    hit->SetColor(engine::Color::clear());

    // The track the medals sit on, fading out towards the screen's edges.
    auto* track = Art::Panel("Track", strip->transform(), {0.5f, 0.5f}, {0, 40}, {kReferenceWidth + 200, 26},
                             Art::Rgb(255, 255, 255, 60));
    track->SetRaycastTarget(false);

    // The scroll area first: while a scene is built the list is awoken only at the end.
    auto* scroll = strip->gameObject()->AddComponent<engine::ScrollRect>();
    auto* list = strip->gameObject()->AddComponent<engine::RecyclingListView>();
    list->SetOrientation(engine::RecyclingListView::Orientation::Horizontal);
    list->SetSpacing(kSpacing);
    list->SetLookAhead(kLevelCellWidth);
    auto* content =
        engine::CreateUIObject("Content", strip->transform())->GetComponent<engine::RectTransform>();
    scroll->SetContent(content);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Elastic);
    scroll->SetInertia(true);

    auto* manager = strip->gameObject()->AddComponent<LevelScrollManager>();
    manager->_scroller = list;
    manager->_levelButtonCellTemplate = CellTemplate();
    manager->_levelCellWidth = kLevelCellWidth;
    // Margins that put the first and the last cell in the middle of the screen.
    manager->_fillSpacePercentage = (kReferenceWidth - kLevelCellWidth) * 0.5f / kReferenceWidth;
    manager->_scrollSpeed = 0.2f;
    return manager;
}

}  // namespace UI::Scrolls
