// Saves the profile in a loop until it is killed, printing "saved N" after each save that reached
// the disk. The kill test starts it, kills it at random moments and checks what the file holds.
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileSystem.h"
#include "profile/AchievementReporter.h"
#include "profile/PlayerProfile.h"
#include "services/GameSparksSync.h"
#include "services/NativeLogin.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    engine::Runtime rt;
    engine::Log::SetStderr(false);
    engine::FileSystem::SetPersistentDataPath(argv[1]);
    engine::GameObject* boot = engine::GameObject::Create("Boot");
    boot->AddComponent<Integration::SparkSync::GameSparksSync>();
    boot->AddComponent<Integration::NativeLogin>();
    boot->AddComponent<PlayerControl::PlayerProfile>();
    boot->AddComponent<PlayerControl::Achievements::AchievementReporter>()->Init();
    using PlayerControl::PlayerProfile;
    PlayerProfile::InitPhaseOne();
    PlayerProfile::InitPhaseTwo();
    Integration::NativeLogin::LoginFailed().Fire("No internet");

    long long v = PlayerProfile::GetLongValue("SoftCurrency");
    std::printf("start %lld\n", v);
    std::fflush(stdout);
    for (;;) {
        ++v;
        PlayerProfile::SetLongValue("SoftCurrency", v, true);
        // The file's size changes with the value, so a torn write could not pass for a whole one.
        PlayerProfile::SetStringValue("TeamName", std::string(static_cast<size_t>(v % 50), 'x'), true);
        rt.Tick(1.0f / 60.0f);
        if (PlayerProfile::SaveLocalData()) {
            std::printf("saved %lld\n", v);
            std::fflush(stdout);
        }
    }
}
