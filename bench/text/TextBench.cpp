// Laying out one label from scratch (no layout cache), per script: Latin takes the plain path,
// Arabic and Hebrew add the bidi levels and the reordering, Japanese the CJK fallback and breaks.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {
void Layout(benchmark::State& state, const char* text) {
    Runtime rt;
    TextSettings st;
    st.fontSize = 46;
    st.size = {860, 120};
    st.wrap = true;
    st.alignment = TextAnchor::MiddleCenter;
    TextLayout out;
    TextGenerator& gen = FontLibrary::Get().generator();
    gen.Layout(text, st, out);  // the glyphs are in the atlas from here on
    for (auto _ : state) {
        gen.Layout(text, st, out);
        benchmark::DoNotOptimize(out.glyphs.data());
    }
}
}  // namespace

BENCHMARK_CAPTURE(Layout, Latin, "Five stars on every level? Show them how.")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Layout, Arabic,
                  "\u062e\u0645\u0633 \u0646\u062c\u0648\u0645 \u0641\u064a \u0643\u0644 "
                  "\u0645\u0633\u062a\u0648\u0649\u061f \u0623\u0631\u0650\u0647\u0645 12")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Layout, Japanese,
                  "\u5168\u30ec\u30d9\u30eb\u3067\u661f5\u3064\uff1f\u5b9f\u529b\u3092"
                  "\u898b\u305b\u3064\u3051\u3088\u3046\u3002")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
