// Save and load of the profile a first start makes (433 keys): the file as the game writes it, the
// whole atomic save to disk, and the read back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileSystem.h"
#include "profile/AchievementReporter.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileFile.h"
#include "profile/ProfileStorage.h"
#include "services/GameSparksSync.h"
#include "services/NativeLogin.h"
#include "tests/support/TempDir.h"

namespace {

using namespace PlayerControl;

// A runtime with a started profile in a folder of its own.
struct Fresh {
    engine::Runtime rt;
    testsupport::TempDir temp{"pd-bench"};
    std::filesystem::path dir = temp.Path();
    Fresh() {
        engine::Log::SetStderr(false);
        engine::FileSystem::SetPersistentDataPath(dir);
        engine::GameObject* boot = engine::GameObject::Create("Boot");
        boot->AddComponent<Integration::SparkSync::GameSparksSync>();
        boot->AddComponent<Integration::NativeLogin>();
        boot->AddComponent<PlayerProfile>();
        boot->AddComponent<Achievements::AchievementReporter>()->Init();
        PlayerProfile::InitPhaseOne();
        PlayerProfile::InitPhaseTwo();
        Integration::NativeLogin::LoginFailed().Fire("No internet");
    }
    ~Fresh() { engine::FileSystem::SetPersistentDataPath({}); }
    PlayerProfileData& Data() { return PlayerProfile::Instance()->Profile(); }
};

void Counters(benchmark::State& state, size_t bytes, size_t keys) {
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["keys"] = static_cast<double>(keys);
}

// Record to bytes: what a save writes.
void BM_ProfileEncode(benchmark::State& state) {
    Fresh f;
    std::vector<uint8_t> bytes;
    std::string error;
    for (auto _ : state) {
        ProfileFile::Encode(f.Data().ToStored(), bytes, error);
        benchmark::DoNotOptimize(bytes.data());
    }
    Counters(state, bytes.size(), f.Data().KeyCount());
}

// Bytes to record: what a load reads, up to the record the profile adopts.
void BM_ProfileDecode(benchmark::State& state) {
    Fresh f;
    std::vector<uint8_t> bytes;
    std::string error;
    ProfileFile::Encode(f.Data().ToStored(), bytes, error);
    for (auto _ : state) {
        auto stored = ProfileFile::Decode(bytes, error);
        auto data = PlayerProfileData::FromStored(std::move(*stored));
        benchmark::DoNotOptimize(data.get());
    }
    Counters(state, bytes.size(), f.Data().KeyCount());
}

// The whole save: encode, temporary file, flush to disk, rename.
void BM_ProfileSaveToDisk(benchmark::State& state) {
    Fresh f;
    const auto path = PlayerProfile::FullPath();
    std::string error;
    for (auto _ : state)
        ProfileStorage::Save(path, f.Data().ToStored(), error);
    Counters(state, std::filesystem::file_size(path), f.Data().KeyCount());
}

// The whole load: read the file, decode, make the record.
void BM_ProfileLoadFromDisk(benchmark::State& state) {
    Fresh f;
    const auto path = PlayerProfile::FullPath();
    std::string error;
    ProfileStorage::Save(path, f.Data().ToStored(), error);
    for (auto _ : state) {
        ProfileStorage::LoadResult loaded = ProfileStorage::Load(path);
        auto data = PlayerProfileData::FromStored(std::move(*loaded.Profile));
        benchmark::DoNotOptimize(data.get());
    }
    Counters(state, std::filesystem::file_size(path), f.Data().KeyCount());
}

}  // namespace

BENCHMARK(BM_ProfileEncode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProfileDecode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProfileSaveToDisk)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProfileLoadFromDisk)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
