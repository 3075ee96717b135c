// The English texts the game shows until the locale files are read.
#include "localization/Locale.h"

namespace Localization {

// Holds the built-in English table as a constant that needs neither files nor the loader. It is
// built on the first call, and later calls return the same object, so a reference to it stays
// valid until the program's static objects are destroyed. A caller that wants to change texts must
// work on a copy. The "{0}" in "noAds" is a placeholder in the form Locale::Format fills, so an
// edited text should keep it.
const Locale::Table& Locale::EnglishTable() {
    static const Table table = {
        {"level", "Level"},
        {"play", "Play"},
        {"levels", "Levels"},
        {"missed", "Missed!"},
        {"timeIsUp", "Time's up!"},
        {"goal", "GOAL!"},
        {"combo", "Combo"},
        {"ready", "Ready?"},
        {"tapToPass", "Tap to pass"},
        {"continue", "Continue?"},
        {"outOfMoves", "Out of moves"},
        {"outOfTime", "Out of time"},
        {"continueFor", "Continue"},
        {"watch", "Watch"},
        {"noThanks", "No thanks"},
        {"notEnough", "Not enough coins"},
        {"next", "Next"},
        {"retry", "Retry"},
        {"home", "Home"},
        {"levelComplete", "Level complete!"},
        {"score", "Score"},
        {"best", "Best"},
        {"reward", "Reward"},
        {"noAds", "Remove ads {0}"},
        {"skip", "Skip"},
        {"sponsored", "A word from the pitch"},
        {"downloadNow", "Keep playing"},
        {"watchAgainIn", "Watch again in"},
        {"promoTitle", "Pitch Dash"},
        {"promoText", "Five stars on every level? Show them how."},
        {"complete", "Complete!"},
        {"newRecord", "New record!"},
        {"starBonus", "Bonus"},
        {"bonusCollected", "Bonus collected"},
        {"switchPlayer", "Switch"},
        {"promoGet", "Get it free"},
        {"promoAd", "Ad"},
    };
    return table;
}

}  // namespace Localization
