#pragma once
// Tells the player that the leaderboards need the platform login, when a login for them failed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Subscription.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace UI::Leaderboards {

class NotLoggedInLeaderboardPopup : public engine::Component {
public:
    static constexpr const char* kTextKey = "nonLoggedInLeaderboard_android";

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _failedText;
    engine::Ref<engine::Button> _closeBtn;

    // Binds the text and the close button, hides the popup and follows the login failures.
    void Init();
    void Show();
    void Hide();
    bool IsShowing() const;

    void OnDestroy() override;

private:
    SignalsFramework::Subscription _failed;
    bool _initialized = false;
};

}  // namespace UI::Leaderboards
