// A process that saves in a loop is killed at random moments; after every kill the file loads and
// holds either the last state the process reported as saved or the one it was saving.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "profile/ProfileStorage.h"
#include "tests/profile/ProfileHarness.h"

namespace {

struct ChildRun {
    std::string Output;
    bool Killed = false;
};

// Kills the child `delayMicros` after it printed `lines` lines (its start, then its saves), or after
// its launch when `duringStart`.
ChildRun RunAndKill(const std::string& dataDir, long delayMicros, bool duringStart, int lines = 1) {
    ChildRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(PD_SAVE_CHILD, PD_SAVE_CHILD, dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char buf[4096];
    ssize_t n = 0;
    if (!duringStart) {
        pollfd p{out[0], POLLIN, 0};
        while (std::count(run.Output.begin(), run.Output.end(), '\n') < lines && poll(&p, 1, 20000) > 0 &&
               (n = read(out[0], buf, sizeof buf)) > 0) {
            run.Output.append(buf, static_cast<size_t>(n));
        }
    }
    timespec wait{delayMicros / 1000000, (delayMicros % 1000000) * 1000};
    nanosleep(&wait, nullptr);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.Killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        run.Output.append(buf, static_cast<size_t>(n));
    close(out[0]);
    return run;
}

// The last complete "<word> N" line.
long long LastNumber(const std::string& output, const std::string& word, long long fallback) {
    long long value = fallback;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find('\n', start);
        if (end == std::string::npos) break;
        const std::string line = output.substr(start, end - start);
        if (line.rfind(word + " ", 0) == 0) value = std::stoll(line.substr(word.size() + 1));
        start = end + 1;
    }
    return value;
}

}  // namespace

TEST(ProfileKillTest, EveryKillLeavesTheLastSavedStateOrTheNextOne) {
    profiletest::DataDir dir;
    engine::Log::SetStderr(false);
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> savesFirst(0, 3);
    std::uniform_int_distribution<long> delay(0, 20000);
    long long previous = 0;
    for (int i = 0; i < 200; ++i) {
        // One kill in ten lands anywhere in the start; the others come a random moment after the
        // process reported 0 to 3 saves, so that they fall inside the save loop on any build.
        const bool duringStart = i % 10 == 0;
        const int saves = savesFirst(rng);
        const ChildRun run = RunAndKill(dir.Path().string(), delay(rng), duringStart, 1 + saves);
        ASSERT_TRUE(run.Killed) << "kill " << i;
        const long long start = LastNumber(run.Output, "start", -1);
        const long long saved = LastNumber(run.Output, "saved", start);
        if (!duringStart && saves > 0) {
            ASSERT_GT(saved, start) << "kill " << i;
        }

        const PlayerControl::ProfileStorage::LoadResult loaded =
            PlayerControl::ProfileStorage::Load(dir.ProfileFile());
        if (loaded.Missing) {
            ASSERT_LE(saved, 0) << "kill " << i << ": a save was reported but there is no file";
            continue;
        }
        ASSERT_TRUE(loaded.Profile) << "kill " << i << ": " << loaded.Error;
        long long coins = -1;
        size_t teamLength = 0;
        for (const auto& p : *loaded.Profile->syncProps) {
            if (p.Key == "SoftCurrency") coins = p.LongValue;
            if (p.Key == "TeamName" && p.StringValue) teamLength = p.StringValue->size();
        }
        const long long known = start < 0 ? previous : std::max(saved, start);
        ASSERT_TRUE(coins == known || coins == known + 1)
            << "kill " << i << ": the file holds " << coins << ", the process had saved " << saved;
        ASSERT_EQ(teamLength, static_cast<size_t>(coins % 50))
            << "kill " << i << ": values of two saves mixed";
        ASSERT_GE(coins, previous);
        previous = coins;
    }
    engine::Log::SetStderr(true);
    EXPECT_EQ(dir.PersistenceNames(), std::vector<std::string>{"LocalData.dat"})
        << "temporary files of killed saves are cleaned up at the next start";
}
