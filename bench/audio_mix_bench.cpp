// The mixer's cost per device callback: a handful of sounds at other rates, resampled and mixed
// into one 1024-frame stereo block (about 23 ms of output at 44.1 kHz).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio.h"

static void BM_MixSounds(benchmark::State& state) {
    platform::audio::Mixer mixer(44100);
    std::vector<std::shared_ptr<platform::audio::Buffer>> buffers;
    const int rates[] = {44100, 22050, 48000, 32000};
    for (int i = 0; i < state.range(0); ++i) {
        platform::audio::Format f{2 - i % 2, rates[i % 4]};
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(f.rate) * f.channels * 10, 1000);
        auto b = mixer.CreateBuffer(f, static_cast<std::uint32_t>(pcm.size() * 2));
        b->Write(0, pcm.data(), static_cast<std::uint32_t>(pcm.size() * 2));
        b->SetVolume(-600);
        b->Play(true);
        buffers.push_back(b);
    }
    std::vector<std::int16_t> out(2 * 1024);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixSounds)->Arg(1)->Arg(4)->Arg(8);
