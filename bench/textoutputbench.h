#pragma once

#include "projectgenerator.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace wendra {

// Times a writer that turns a generated project of state.range(0) tasks into text (a QString
// or bytes), reporting the text's size as the bytes processed.
template<typename Writer> void benchmarkTextOutput(benchmark::State &state, Writer write)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    qsizetype size = 0;
    for (auto _ : state) {
        const auto text = write(document);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

} // namespace wendra
