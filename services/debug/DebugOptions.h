#pragma once
// The testers' debug actions, grouped by category for a panel that lists them as buttons. Every
// action writes through the profile like any other change, so it is saved and synchronized.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Integration {

class DebugOptions {
public:
    static constexpr const char* PlayerProfileCat = "Player Profile";
    static constexpr const char* Authorization = "Authorization";
    static constexpr const char* AssetBundles = "AssetBundles";
    static constexpr const char* Gameplay = "Gameplay";

    struct Action {
        std::string Category;
        std::string Name;  // as shown
        int SortPriority = 0;
        void (DebugOptions::*Run)() = nullptr;
    };

    static DebugOptions& Current();
    // Every action, by category in the order above, then by sort priority.
    static const std::vector<Action>& Actions();
    void Invoke(const Action& action);

    engine::Event<const std::string&> PropertyChanged;
    void OnPropertyChanged(const std::string& propertyName) { PropertyChanged.Invoke(propertyName); }

    void UnlockAllLevels();
    void UnlockNextLevel();
    void LockAllLevels();
    void AddSoftCurrency1K();
    void AddSoftCurrency10K();
    void AddSoftCurrency100K();
    void SetSoftCurrencyToZero();
    void ResetAllStars();
    void ResetAllPoints();
    void DeleteAllData();
    void DeleteAssetBundlesCache();
    void SetFiveStars();
    void Login();
    void Signout();
};

}  // namespace Integration
