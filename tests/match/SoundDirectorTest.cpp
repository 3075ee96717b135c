// What a player hears: shipped levels played through the real match loop with a recording audio
// device, checking which sound groups play, in what order, how many voices pile up, and that the
// level is never silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "pitch/SoundBank.h"
#include "tests/match/FlowFixtures.h"
#include "tools/LevelsSolve.h"

namespace {

using engine::RecordingAudioBackend;
using flow::Kind;
using flow::Result;

// The group a clip file belongs to (every group has a clip of its own).
std::string GroupOf(const std::string& clipFile) {
    for (const Sounds::SoundBank::Entry& e : Sounds::SoundBank::Groups())
        if (clipFile == std::string(e.clip) + ".wav") return e.group;
    if (clipFile == std::string(Sounds::SoundBank::MusicClip) + ".wav") return "MainTheme";
    return clipFile;
}

int MaxVoices(const std::string& group) {
    for (const Sounds::SoundBank::Entry& e : Sounds::SoundBank::Groups())
        if (group == e.group) return e.maxVoices;
    return 1;
}

// A level played with the recording device plugged in before the scene is built.
struct HeardGame {
    RecordingAudioBackend* rec = nullptr;
    std::unique_ptr<flow::Game> game;
    // Frames after the level started in which nothing could be heard.
    int silentFrames = 0;
    // The most voices of one group heard at once.
    std::map<std::string, int> peakVoices;

    HeardGame() {
        auto backend = std::make_unique<RecordingAudioBackend>();
        rec = backend.get();
        engine::AudioManager::SetBackend(std::move(backend));
        game = std::make_unique<flow::Game>();
    }

    // The groups played, in order, from the level's start on.
    std::vector<std::string> Played() const {
        std::vector<std::string> groups;
        for (const auto& e : rec->events())
            if (e.op == RecordingAudioBackend::Op::Play) groups.push_back(GroupOf(e.clip));
        return groups;
    }
    int Count(const std::string& group) const {
        const auto played = Played();
        return static_cast<int>(std::count(played.begin(), played.end(), group));
    }
    // Index of the first play of `group` at or after `from`, or -1.
    int Find(const std::string& group, int from = 0) const {
        const auto played = Played();
        for (size_t i = static_cast<size_t>(std::max(0, from)); i < played.size(); ++i)
            if (played[i] == group) return static_cast<int>(i);
        return -1;
    }

    void Frame() {
        game->harness.Step(1);
        std::map<std::string, int> voices;
        bool heard = false;
        for (const auto& v : rec->voices()) {
            if (v.volume > 0.02f) heard = true;
            ++voices[GroupOf(rec->clips()[static_cast<size_t>(v.clip)].path.filename().string())];
        }
        silentFrames += !heard;
        for (const auto& [group, n] : voices)
            peakVoices[group] = std::max(peakVoices[group], n);
    }
    // Plays `level` with `taps` until it ends, then `after` seconds more.
    Result Play(int level, std::vector<float> taps, float after, float limit = 60.0f) {
        rec->ClearEvents();
        EXPECT_TRUE(game->Start(level));
        game->harness.PlanTaps(std::move(taps));
        const int maxFrames = static_cast<int>(limit * 60.0f);
        for (int i = 0; i < maxFrames && !game->harness.LevelEnded(); ++i)
            Frame();
        for (int i = 0; i < static_cast<int>(after * 60.0f); ++i)
            Frame();
        return game->harness.Outcome().Outcome;
    }
};

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v)
        s += x + " ";
    return s;
}

TEST(SoundDirector, AWonLevelSoundsEveryKickTouchStarAndTheGoalInOrderAndIsNeverSilent) {
    const int level = 0;
    Tools::LevelSolution line;
    {
        engine::Runtime solving;
        Tools::SolveOptions options;
        options.Jobs = 1;
        line = Tools::SolveLevel(flow::Shipped(), level, options);
    }
    ASSERT_TRUE(line.Winnable) << line.Error;

    HeardGame heard;
    // Past the win, up to where the window moves on to the next level.
    ASSERT_EQ(heard.Play(level, line.Taps, 4.0f), Result::Won);
    const auto played = heard.Played();
    const std::string all = Joined(played);
    const Scenes::LevelOutcome& outcome = heard.game->harness.Outcome();
    const int passes = heard.game->gm->PassingStageCount();

    // Kick-off, the crowd coming in, then each pass kicked and caught with its points.
    EXPECT_EQ(heard.Find("Whistle"), 0) << all;
    EXPECT_GE(heard.Find("Crowd"), 0) << all;
    EXPECT_EQ(heard.Count("Crowd"), 1) << all;
    int at = 0;
    for (int p = 0; p < passes; ++p) {
        const int kick = heard.Find("KickBall", at);
        const int touch = heard.Find("CorrectKick", kick);
        const int points = heard.Find("Points", touch);
        ASSERT_GE(kick, 0) << "pass " << p << ": " << all;
        ASSERT_GT(touch, kick) << "pass " << p << ": " << all;
        ASSERT_GT(points, touch) << "pass " << p << ": " << all;
        at = touch + 1;
    }
    EXPECT_EQ(heard.Count("KickBall"), passes) << all;
    EXPECT_EQ(heard.Count("CorrectKick"), passes) << all;
    // The shot, then the goal.
    const int shot = heard.Find("KickPower");
    ASSERT_GT(shot, heard.Find("CorrectKick")) << all;
    EXPECT_GT(heard.Find("Goal", shot), shot) << all;
    EXPECT_EQ(heard.Count("Goal"), 1) << all;
    EXPECT_EQ(heard.Count("Collect"), outcome.Stars) << all;
    EXPECT_EQ(heard.Count("WrongPass") + heard.Count("LostBallCrowd") + heard.Count("Alarm"), 0) << all;

    // After the goal the crowd fades under the roar and the music comes back.
    EXPECT_FLOAT_EQ(engine::AudioManager::GroupLevel("Crowd"), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioManager::PlaylistsLevel(), 1.0f);
    EXPECT_TRUE(engine::AudioManager::IsPlaylistPlaying("MainTheme"));
    EXPECT_EQ(heard.silentFrames, 0);
    for (const auto& [group, n] : heard.peakVoices)
        EXPECT_LE(n, MaxVoices(group)) << group;
}

TEST(SoundDirector, AMissedPassIsHeardWithTheCrowdsGroanAndTheBallBouncesOff) {
    const int level = 2;  // a level whose ring has bad zones
    const std::optional<float> miss = flow::FindTap(level, {}, Result::MissedPass);
    ASSERT_TRUE(miss.has_value());

    HeardGame heard;
    ASSERT_EQ(heard.Play(level, {*miss}, 1.5f), Result::MissedPass);
    const std::string all = Joined(heard.Played());
    const int kick = heard.Find("KickBall");
    ASSERT_GE(kick, 0) << all;
    const int wrong = heard.Find("WrongPass", kick);
    EXPECT_GT(wrong, kick) << all;
    EXPECT_GT(heard.Find("LostBallCrowd", kick), kick) << all;
    EXPECT_GE(heard.Find("Bounce", kick), 0) << all;
    EXPECT_EQ(heard.Count("CorrectKick") + heard.Count("Goal"), 0) << all;
    // The crowd stays on for the offer to continue.
    EXPECT_FLOAT_EQ(engine::AudioManager::GroupLevel("Crowd"), 1.0f);
    EXPECT_EQ(heard.silentFrames, 0);
}

TEST(SoundDirector, TheAlarmBeepsEachOfTheLastSecondsAndTheWhistleEndsTheLevel) {
    // A short clock: one pass is caught, then nobody taps again until the time is up.
    auto level = flow::LevelCopy(0);
    level->LevelDuration = 8.0f;
    std::optional<float> pass;
    for (float t = 0.0f; t < 3.0f && !pass; t += 1.0f / 60.0f) {
        engine::Runtime rt;
        flow::Game g;
        g.Start(level);
        g.harness.PlanTaps({t});
        g.Seconds(2.0f);
        if (g.Count(Kind::PassCompleted) == 1 && !g.harness.LevelEnded()) pass = t;
    }
    ASSERT_TRUE(pass.has_value());

    HeardGame heard;
    heard.rec->ClearEvents();
    ASSERT_TRUE(heard.game->Start(level));
    heard.game->harness.PlanTaps({*pass});
    for (int i = 0; i < 60 * 12 && !heard.game->harness.LevelEnded(); ++i)
        heard.Frame();
    ASSERT_EQ(heard.game->harness.Outcome().Outcome, Result::OutOfTime);
    const std::string all = Joined(heard.Played());
    EXPECT_EQ(heard.Count("Alarm"), 5) << all;
    const int lastBeep = [&] {
        int i = -1, next;
        while ((next = heard.Find("Alarm", i + 1)) >= 0)
            i = next;
        return i;
    }();
    EXPECT_GT(heard.Find("Whistle", lastBeep), lastBeep) << all;
    EXPECT_GT(heard.Find("LostBallCrowd", lastBeep), lastBeep) << all;
}

}  // namespace
