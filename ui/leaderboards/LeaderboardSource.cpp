/*
 * Gives the leaderboard screen and its avatars one place to ask for rankings and picture
 * addresses. Callers go through Current(), and Use() swaps what it returns; until then a source
 * that leaves ranking requests unanswered stands there. The fake builds both tables from fixed
 * seeds in its constructor, so equal arguments give equal rows. It answers at once, or queues
 * requests while held until DeliverPending() is called.
 */
#include "ui/leaderboards/LeaderboardSource.h"

#include <array>
#include <utility>

#include "engine/core/Runtime.h"

namespace UI::Leaderboards {

namespace {

class NoLeaderboardSource final : public ILeaderboardSource {
public:
    // The callback is dropped uncalled, which the interface allows for rankings; an avatar request
    // does get its empty address.
    void RequestRanking(LeaderboardSelection, std::int64_t, RankingCallback) override {}
    void RequestAvatarUrl(const std::string&, const std::string&, AvatarUrlCallback done) override {
        if (done) done({});
    }
    std::string CurrentPlayerId() const override { return {}; }
};

constexpr std::array<const char*, 24> kPlaces = {
    "Northbridge", "Harbour",   "Kingsmoor", "Redcliff",  "Eastfield",   "Lakeside",
    "Ironvale",    "Westport",  "Oakham",    "Silverton", "Marlow",      "Stonebay",
    "Fairhaven",   "Ashford",   "Brookdale", "Highgate",  "Riverside",   "Elmwood",
    "Castleton",   "Greywater", "Sunbury",   "Pinehurst", "Coldharbour", "Millbrook"};
constexpr std::array<const char*, 10> kKinds = {"Rovers", "United", "Athletic", "City",   "Wanderers",
                                                "Town",   "Albion", "Rangers",  "Dynamo", "Strikers"};

// Fills ranks 1 to `entries` with points falling from `top`. A `playerRank` of 0 matches no row,
// as ranks start at 1, and neither does one above `entries`.
LeaderboardEntryData MakeTable(int entries, std::int64_t playerRank, std::int64_t top, std::uint32_t seed) {
    LeaderboardEntryData table;
    std::int64_t points = top;
    std::uint32_t s = seed;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    for (int i = 0; i < entries; ++i) {
        const std::int64_t rank = i + 1;
        LeaderboardData e;
        if (rank == playerRank) {
            e.playerId = FakeLeaderboardSource::kPlayerId;
        } else {
            // The seed in the id keeps the teams of the two tables apart: `player-7-1` is global,
            // `player-11-1` weekly.
            e.playerId = "player-" + std::to_string(seed) + "-" + std::to_string(rank);
            // Every seventh team never chose a name.
            if (rank % 7 != 0) {
                // Neighbours always differ: the places come round in a stride prime to their count.
                const auto r = static_cast<std::size_t>(rank);
                // With seed 7, rank 1 takes place (7 + 7) % 24 = 14 and kind (3 + 0 + 7) % 10 = 0:
                // Brookdale Rovers.
                e.teamName = std::string(kPlaces[(r * 7 + seed) % kPlaces.size()]) + " " +
                             kKinds[(r * 3 + r / 4 + seed) % kKinds.size()];
            }
            // Some have no avatar of their own.
            if (rank % 3 != 0) e.avatarId = "a" + std::to_string(next() % 1000);
        }
        e.rank = rank;
        e.points = points;
        // At least 1 comes off, so points fall strictly until they reach zero and stay there. A
        // top of 6120 gives steps of 1 to 104, as 6120 / 60 + 2 = 104.
        points -= 1 + static_cast<std::int64_t>(next() % static_cast<std::uint32_t>(top / 60 + 2));
        if (points < 0) points = 0;
        table.all.push_back(std::move(e));
    }
    return table;
}

}  // namespace

struct LeaderboardSource::State {
    std::shared_ptr<ILeaderboardSource> source = std::make_shared<NoLeaderboardSource>();
};

// The runtime's state keeps the ownership, so use the reference at once rather than holding it
// across a call of Use().
ILeaderboardSource& LeaderboardSource::Current() {
    return *engine::Runtime::Current().State<State>().source;
}

void LeaderboardSource::Use(std::shared_ptr<ILeaderboardSource> source) {
    engine::Runtime::Current().State<State>().source =
        source ? std::move(source) : std::make_shared<NoLeaderboardSource>();
}

FakeLeaderboardSource::FakeLeaderboardSource(int entries, std::int64_t playerRank,
                                             std::int64_t playerWeeklyRank)
    : _global(MakeTable(entries, playerRank, 48250, 7)),
      _weekly(MakeTable(entries, playerWeeklyRank, 6120, 11)) {}

LeaderboardEntryData& FakeLeaderboardSource::Ranking(LeaderboardSelection selection) {
    return selection == LeaderboardSelection::Weekly ? _weekly : _global;
}

std::string FakeLeaderboardSource::AvatarUrl(const std::string& uploadId) {
    return std::string(kAvatarHost) + uploadId + ".png";
}

void FakeLeaderboardSource::RequestRanking(LeaderboardSelection selection, std::int64_t entryCount,
                                           RankingCallback done) {
    ++_requests;
    Pending p{selection, entryCount, std::move(done)};
    if (_held) {
        _pending.push_back(std::move(p));
        return;
    }
    Answer(p);
}

void FakeLeaderboardSource::DeliverPending() {
    std::vector<Pending> batch;
    // A callback may ask again and, while held, add to `_pending`; the swap keeps this loop's
    // vector fixed and leaves the new request for the next call.
    batch.swap(_pending);
    for (const Pending& p : batch)
        Answer(p);
}

void FakeLeaderboardSource::Answer(const Pending& p) {
    if (!p.done) return;
    // A copy, so cutting it to the count leaves the table whole. It is taken on answering, so a
    // held request sees changes made to the table since it was asked. A negative count means no
    // limit.
    LeaderboardEntryData data = Ranking(p.selection);
    if (p.count >= 0 && data.all.size() > static_cast<size_t>(p.count))
        data.all.resize(static_cast<size_t>(p.count));
    p.done(std::move(data));
}

void FakeLeaderboardSource::RequestAvatarUrl(const std::string&, const std::string& uploadId,
                                             AvatarUrlCallback done) {
    if (done) done(uploadId.empty() ? std::string() : AvatarUrl(uploadId));
}

}  // namespace UI::Leaderboards
