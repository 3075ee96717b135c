// What the texts cost: reading the shipped English table, a lookup by key, and a change of language
// refreshing a screenful of bound labels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/CultureManager.h"
#include "localization/Locale.h"
#include "localization/LocalizationLoader.h"

namespace {

using Localization::CultureManager;
using Localization::Locale;
using Localization::LocalizationLoader;

void BM_ParseEnglishTable(benchmark::State& state) {
    auto text = engine::Resources::ReadText("Localization/English/locale");
    LocalizationLoader::Table table;
    for (auto _ : state) {
        table.clear();
        LocalizationLoader::Parse(text.Value, table);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.Value.size()));
}
BENCHMARK(BM_ParseEnglishTable);

void BM_GetLocal(benchmark::State& state) {
    engine::Runtime runtime;
    Locale::GetLocal("level");
    for (auto _ : state)
        benchmark::DoNotOptimize(Locale::GetLocal("tapToPass"));
}
BENCHMARK(BM_GetLocal);

// 100 bound labels (more than any screen has) refreshed by one culture change.
void BM_CultureChangeRefreshesLabels(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<engine::Text*> labels;
    for (int i = 0; i < 100; ++i) {
        labels.push_back(engine::CreateUIObject("Label")->AddComponent<engine::Text>());
        Locale::Bind(labels.back(), i % 2 ? "tapToPass" : "promoText");
    }
    const std::string culture = CultureManager::CurrentCulture();
    for (auto _ : state)
        CultureManager::CultureChanged().Invoke(culture);
}
BENCHMARK(BM_CultureChangeRefreshesLabels);

}  // namespace
