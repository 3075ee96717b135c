#pragma once
// One row of a ranking: position, team name, points and avatar. The player's own row carries an
// outline and always shows the profile's current team name.
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/RecyclingListView.h"
#include "framework/Subscription.h"
#include "ui/leaderboards/LeaderboardData.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace UI::Leaderboards {

class PlayerAvatar;

class LeaderboardItem : public engine::ListViewCell {
public:
    static constexpr std::int64_t kNoPosition = INT64_MIN;
    static constexpr const char* kNoPositionText = "---";

    engine::Ref<engine::Text> _positionText;
    engine::Ref<engine::Text> _playerNameText;
    engine::Ref<engine::Text> _pointsText;
    engine::Ref<PlayerAvatar> _playerAvatar;
    engine::Ref<engine::GameObject> _playerFrame;
    // Not of the row's data: the medal behind the position of the first three.
    engine::Ref<engine::Image> _medal;

    std::string TypeName() const override { return "LeaderboardItem"; }

    void SetData(const LeaderboardData& entry, const std::string& currentPlayerId);
    void SetData(std::int64_t position, const std::string& playerName, const std::string& points,
                 const std::string& avatarId, const std::string& currentPlayerId,
                 const std::string& playerId);
    void SetPosition(std::int64_t position);
    // 0 while there is no position.
    std::int64_t GetPosition() const;
    void SetPlayerName(bool isCurrentPlayer, const std::string& playerName);
    void SetPoints(const std::string& points);
    void SetPlayerOutline(bool isCurrentPlayer);
    void EnableOutline();
    void DisableOutline();
    static bool IsCurrentPlayer(const std::string& currentPlayerId, const std::string& playerId);
    void SetAvatarDirect(std::shared_ptr<engine::Texture2D> texture);
    void ParentTo(engine::Transform* parent);
    void Show();
    void Hide();

    bool IsPlayersRow() const { return _isPlayer; }

    void OnDestroy() override;

private:
    std::int64_t _position = kNoPosition;
    SignalsFramework::Subscription _nameSub;
    bool _isPlayer = false;
};

}  // namespace UI::Leaderboards
