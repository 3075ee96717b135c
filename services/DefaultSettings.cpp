/*
 * Builds the three settings objects from values written in code. Each function pairs keys from
 * SettingsConst with a typed default, passes the list to the constructor together with the asset's
 * name, and returns a newly made object. Nothing is cached, so two calls give two separate objects
 * and whoever needs a shared one has to hold on to the pointer.
 */
#include "services/DefaultSettings.h"

#include "services/SettingsConst.h"

namespace RuntimeSettings::DefaultSettings {

using D = LocalSettingsData;
using K = SettingsConst;

// The entries fall into retry prices, five daily slots that rise from 10 to 250, the period, and
// weekly rewards that fall from 1000 to 25. The period of 86400 seconds is 24 hours (24 * 3600).
std::shared_ptr<GameSettings> MakeGameSettings() {
    return std::make_shared<GameSettings>("GameSettings", std::vector<LocalSettingsData>{
                                                              D::Long(K::RetryPrice, 100),
                                                              D::Long(K::RetryTimePrice, 50),
                                                              D::Long(K::DB_Slot_01, 10),
                                                              D::Long(K::DB_Slot_02, 25),
                                                              D::Long(K::DB_Slot_03, 50),
                                                              D::Long(K::DB_Slot_04, 100),
                                                              D::Long(K::DB_Slot_05, 250),
                                                              D::Long(K::DBPeriod, 86400),  // seconds
                                                              D::Long(K::WeeklyRewardFirst, 1000),
                                                              D::Long(K::WeeklyRewardSecond, 500),
                                                              D::Long(K::WeeklyRewardThird, 250),
                                                              D::Long(K::WeeklyRewardHundred, 100),
                                                              D::Long(K::WeeklyRewardRest, 25),
                                                          });
}

// The type is fixed by the factory used for an entry: Long, Bool, Float or Int. Keep it when
// changing a number, since the key alone does not tell it. The two timers marked in seconds come
// to 5 minutes (300) and 3 minutes (180).
std::shared_ptr<MonetizationSettings> MakeMonetizationSettings() {
    return std::make_shared<MonetizationSettings>("MonetizationSettings",
                                                  std::vector<LocalSettingsData>{
                                                      D::Long(K::ReloadAdsTimer, 300),  // seconds
                                                      D::Bool(K::InterstitialLimit, true),
                                                      D::Long(K::InterstitialTimer, 180),  // seconds
                                                      D::Float(K::AdsSkipTimer, 5.0f),
                                                      D::Long(K::NoAdsReward, 500),
                                                      D::Int(K::ShowRateUsAt, 5),
                                                      D::Int(K::ShowRateUsEach, 10),
                                                  });
}

// Unlike the other two, this object takes a second list, the colour combinations, beside its keyed
// values.
std::shared_ptr<UISettings> MakeUISettings() {
    using engine::Color;
    // Lets the table be written as hexadecimal bytes from 0 to 255; the first red is 0xD7, 0x26,
    // 0x30, that is 215, 38, 48. The three colours of a row are told apart by position alone, so
    // swapping two still compiles and gives a different kit.
    auto rgb = [](uint8_t r, uint8_t g, uint8_t b) { return Color::FromBytes(r, g, b); };
    return std::make_shared<UISettings>(
        "UISettings",
        std::vector<LocalSettingsData>{
            D::String(K::ShareLinkAndroid,
                      "https://play.google.com/store/apps/details?id=com.brightoak.pitchdash"),
            D::Int(K::NameSize, 16),
            D::String(K::TermsAndConditionsLink, "https://pitchdash.example.com/terms"),
        },
        std::vector<FormCombination>{
            {rgb(0xD7, 0x26, 0x30), rgb(0xFF, 0xFF, 0xFF), rgb(0xFF, 0xFF, 0xFF)},  // red, white shorts
            {rgb(0x1F, 0x4E, 0xB4), rgb(0xFF, 0xFF, 0xFF), rgb(0xF2, 0xC1, 0x2E)},  // blue
            {rgb(0xF2, 0xC1, 0x2E), rgb(0x1B, 0x1B, 0x1B), rgb(0x1B, 0x1B, 0x1B)},  // yellow, black shorts
            {rgb(0xFF, 0xFF, 0xFF), rgb(0x1B, 0x1B, 0x1B), rgb(0xD7, 0x26, 0x30)},  // white
            {rgb(0xF0, 0x7C, 0x1E), rgb(0xFF, 0xFF, 0xFF), rgb(0x1B, 0x1B, 0x1B)},  // orange
            {rgb(0x6B, 0x2E, 0x9E), rgb(0x1B, 0x1B, 0x1B), rgb(0xFF, 0xFF, 0xFF)},  // purple
        });
}

}  // namespace RuntimeSettings::DefaultSettings
