#pragma once
// Where the rankings and the avatars' addresses come from. The game has no backend transport, so the
// source of a runtime answers nothing until one is installed: a real transport, or the fake that
// tests and the development screenshots use.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/leaderboards/LeaderboardData.h"

namespace UI::Leaderboards {

class ILeaderboardSource {
public:
    using RankingCallback = std::function<void(LeaderboardEntryData)>;
    using AvatarUrlCallback = std::function<void(std::string url)>;

    virtual ~ILeaderboardSource() = default;
    // Asks for the first `entryCount` entries of a ranking; `done` runs once when they arrive (at
    // once or in a later frame), or never.
    virtual void RequestRanking(LeaderboardSelection selection, std::int64_t entryCount,
                                RankingCallback done) = 0;
    // Turns an avatar's upload id into the address of its image; `done` gets an empty address when
    // there is none.
    virtual void RequestAvatarUrl(const std::string& playerId, const std::string& uploadId,
                                  AvatarUrlCallback done) = 0;
    // The player's own id at the backend, or empty before a login.
    virtual std::string CurrentPlayerId() const = 0;
};

class LeaderboardSource {
public:
    static ILeaderboardSource& Current();
    // Null goes back to the source that answers nothing.
    static void Use(std::shared_ptr<ILeaderboardSource> source);

    struct State;
};

// Scripted rankings: a full table of made-up teams with the player somewhere in it, and avatar
// addresses under one https host. Answers arrive at once unless held.
class FakeLeaderboardSource : public ILeaderboardSource {
public:
    static constexpr const char* kPlayerId = "player-me";
    static constexpr const char* kAvatarHost = "https://avatars.pitchdash.invalid/";

    // `entries` rows in each ranking; the player's own row at `playerRank` (0: not in the list).
    explicit FakeLeaderboardSource(int entries = 100, std::int64_t playerRank = 12,
                                   std::int64_t playerWeeklyRank = 4);

    void SetHeld(bool held) { _held = held; }
    // Answers every request held so far.
    void DeliverPending();
    int PendingCount() const { return static_cast<int>(_pending.size()); }
    int RequestCount() const { return _requests; }

    // The table it answers with (tests change it before asking).
    LeaderboardEntryData& Ranking(LeaderboardSelection selection);
    static std::string AvatarUrl(const std::string& uploadId);

    void RequestRanking(LeaderboardSelection selection, std::int64_t entryCount,
                        RankingCallback done) override;
    void RequestAvatarUrl(const std::string& playerId, const std::string& uploadId,
                          AvatarUrlCallback done) override;
    std::string CurrentPlayerId() const override { return kPlayerId; }

private:
    struct Pending {
        LeaderboardSelection selection;
        std::int64_t count;
        RankingCallback done;
    };
    void Answer(const Pending& p);

    LeaderboardEntryData _global, _weekly;
    std::vector<Pending> _pending;
    bool _held = false;
    int _requests = 0;
};

}  // namespace UI::Leaderboards
