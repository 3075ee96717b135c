/*
 * Fills one ranking row from an entry and keeps it right when the row is reused for another one.
 * SetData is the entry point: it drops the old name subscription, decides whether the row is the
 * current player's, and then sets outline, position, name, points and avatar. On the player's own
 * row the name comes from the profile and is refreshed by a profile signal, whatever the entry
 * says. Widget references may be null, and the setters then skip them.
 */
#include "ui/leaderboards/LeaderboardItem.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "ui/UIBridge.h"
#include "ui/art/UIArt.h"
#include "ui/leaderboards/PlayerAvatar.h"

namespace UI::Leaderboards {

namespace {
constexpr const char* kTeamNameKey = "TeamName";

std::string ProfileTeamName() {
    return PlayerControl::PlayerProfile::GetStringValue(kTeamNameKey).value_or("");
}

// True for an empty string too. The unsigned char matters because isspace is undefined for
// negative values other than EOF.
bool IsBlank(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isspace(c)) return false;
    return true;
}
}  // namespace

void LeaderboardItem::SetData(const LeaderboardData& entry, const std::string& currentPlayerId) {
    SetData(entry.rank, entry.teamName, std::to_string(entry.points), entry.avatarId, currentPlayerId,
            entry.playerId);
}

void LeaderboardItem::SetData(std::int64_t position, const std::string& playerName, const std::string& points,
                              const std::string& avatarId, const std::string& currentPlayerId,
                              const std::string& playerId) {
    // Must come first: a row that last showed the player would otherwise keep replacing another
    // entry's name with the profile's.
    _nameSub.Dispose();
    _isPlayer = IsCurrentPlayer(currentPlayerId, playerId);
    if (_isPlayer) {
        engine::Ref<LeaderboardItem> self = this;
        _nameSub = PlayerControl::PlayerProfile::GetStringPropertySignal(kTeamNameKey)
                       .Subscribe([self](const std::optional<std::string>&) {
                           // The signal's value is ignored, as SetPlayerName reads the profile
                           // again and applies the blank-name fallback.
                           if (LeaderboardItem* item = self.get()) item->SetPlayerName(true, {});
                       });
    }
    SetPlayerOutline(_isPlayer);
    SetPosition(position);
    SetPlayerName(_isPlayer, playerName);
    SetPoints(points);
    if (PlayerAvatar* avatar = _playerAvatar.get()) {
        // The row may have held another player, so the old picture and download are dealt with
        // before the new ids are passed on.
        avatar->ResetDefaultAvatar();
        avatar->StopDownload();
        avatar->UpdateAvatar(playerId);
        avatar->FetchSetAvatarImage(avatarId);
    }
}

void LeaderboardItem::SetPosition(std::int64_t position) {
    _position = position;
    engine::Text* text = _positionText.get();
    const bool none = position == kNoPosition;
    // Position 12 reads "12." and kNoPosition reads "---".
    if (text) text->SetText(none ? std::string(kNoPositionText) : std::to_string(position) + ".");
    if (engine::Image* medal = _medal.get()) {
        namespace P = Art::Palette;
        // Positions 1 to 3 get a gold, silver or bronze tint; anything else, zero and negatives
        // included, hides the medal.
        const bool podium = !none && position >= 1 && position <= 3;
        medal->gameObject()->SetActive(podium);
        if (podium)
            medal->SetColor(
                position == 1 ? P::Gold : (position == 2 ? Art::Rgb(200, 212, 228) : Art::Rgb(214, 136, 84)));
    }
}

std::int64_t LeaderboardItem::GetPosition() const {
    return _position == kNoPosition ? 0 : _position;
}

void LeaderboardItem::SetPlayerName(bool isCurrentPlayer, const std::string& playerName) {
    engine::Text* text = _playerNameText.get();
    if (!text) return;
    std::string name = isCurrentPlayer ? ProfileTeamName() : playerName;
    if (IsBlank(name)) name = Bridge::LocalText("player");
    text->SetText(name);
}

void LeaderboardItem::SetPoints(const std::string& points) {
    if (engine::Text* text = _pointsText.get()) text->SetText(points);
}

void LeaderboardItem::SetPlayerOutline(bool isCurrentPlayer) {
    if (isCurrentPlayer)
        EnableOutline();
    else
        DisableOutline();
}

void LeaderboardItem::EnableOutline() {
    if (engine::GameObject* frame = _playerFrame.get()) frame->SetActive(true);
}

void LeaderboardItem::DisableOutline() {
    if (engine::GameObject* frame = _playerFrame.get()) frame->SetActive(false);
}

bool LeaderboardItem::IsCurrentPlayer(const std::string& currentPlayerId, const std::string& playerId) {
    // Two missing ids are equal strings, so empty ones are ruled out or such a row would pass for
    // the player's.
    return !currentPlayerId.empty() && !playerId.empty() && currentPlayerId == playerId;
}

void LeaderboardItem::SetAvatarDirect(std::shared_ptr<engine::Texture2D> texture) {
    if (PlayerAvatar* avatar = _playerAvatar.get()) avatar->SetTextureDirect(std::move(texture));
}

void LeaderboardItem::ParentTo(engine::Transform* parent) {
    transform()->SetParent(parent, false);
}

void LeaderboardItem::Show() {
    gameObject()->SetActive(true);
}

void LeaderboardItem::Hide() {
    gameObject()->SetActive(false);
}

void LeaderboardItem::OnDestroy() {
    _nameSub.Dispose();
}

}  // namespace UI::Leaderboards
