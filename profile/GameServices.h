#pragma once
// The platform's game services as the achievements see them: authentication, the achievement list
// and progress reports. Answers come through callbacks on the main thread, at once or later.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PlayerControl::Achievements {

struct PlatformAchievement {
    std::string Id;  // the platform's id
    bool Completed = false;
};

class IGameServices {
public:
    virtual ~IGameServices() = default;
    virtual bool IsAuthenticated() = 0;
    // Answers with no list when loading failed.
    virtual void LoadAchievements(
        std::function<void(std::optional<std::vector<PlatformAchievement>>)> done) = 0;
    // `percent` in 0..100; answers whether the platform accepted the report.
    virtual void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) = 0;
};

// No platform: never authenticated, nothing loads, every report is refused.
class NullGameServices final : public IGameServices {
public:
    bool IsAuthenticated() override { return false; }
    void LoadAchievements(
        std::function<void(std::optional<std::vector<PlatformAchievement>>)> done) override {
        if (done) done(std::nullopt);
    }
    void ReportProgress(const std::string&, double, std::function<void(bool)> done) override {
        if (done) done(false);
    }
};

// Records what is reported; answers at once unless told to hold the answers back.
class FakeGameServices final : public IGameServices {
public:
    struct Report {
        std::string Id;
        double Percent = 0.0;
    };

    bool Authenticated = true;
    bool AcceptReports = true;
    bool Deferred = false;  // keep answers until Answer... is called
    std::optional<std::vector<PlatformAchievement>> List = std::vector<PlatformAchievement>{};

    bool IsAuthenticated() override { return Authenticated; }
    void LoadAchievements(
        std::function<void(std::optional<std::vector<PlatformAchievement>>)> done) override {
        ++LoadCount;
        if (Deferred)
            _pendingLoads.push_back(std::move(done));
        else if (done)
            done(List);
    }
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override {
        Reports.push_back({id, percent});
        if (Deferred)
            _pendingReports.push_back(std::move(done));
        else if (done)
            done(AcceptReports);
    }

    void AnswerLoads(std::optional<std::vector<PlatformAchievement>> list) {
        auto pending = std::move(_pendingLoads);
        _pendingLoads.clear();
        for (auto& f : pending)
            if (f) f(list);
    }
    void AnswerReports(bool accepted) {
        auto pending = std::move(_pendingReports);
        _pendingReports.clear();
        for (auto& f : pending)
            if (f) f(accepted);
    }

    std::vector<Report> Reports;
    int LoadCount = 0;

private:
    std::vector<std::function<void(std::optional<std::vector<PlatformAchievement>>)>> _pendingLoads;
    std::vector<std::function<void(bool)>> _pendingReports;
};

// The service of the current runtime (the null one until one is installed).
class GameServices {
public:
    static IGameServices& Service();
    static void Use(std::shared_ptr<IGameServices> service);
    struct State;
};

}  // namespace PlayerControl::Achievements
