// Speed of the byte inversion and of reading resources out of the archives.
//
//   InvertBytes vs memcpy over a 16 MiB block (target: at least 0.8 of memcpy's bytes/s).
//   Every entry of a 200 MiB archive set through PackedFileManager::ReadFile vs plain preads of
//   the same bytes from the same files (target: at least 0.7 of the plain reads' bytes/s).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "io/Invert.h"
#include "io/PackedFileManager.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"

namespace {

constexpr std::size_t kBlock = 16u << 20;

// The 16 MiB block is the target's; 256 KiB shows the speed on a block the cache holds, as an
// archive entry just read is.
void BM_Memcpy(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> src(n, 0x5A), dst(n, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), n);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_Memcpy)->Arg(kBlock)->Arg(256 << 10);

void BM_InvertBytes(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> block(n, 0x5A);
    for (auto _ : state) {
        InvertBytes(block.data(), block.size());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_InvertBytes)->Arg(kBlock)->Arg(256 << 10);

// ---- The archive set ----

struct Located {
    std::string path;  // as the engine asks for it
    std::uint64_t offset;
    std::uint32_t size;
};

struct ArchiveSet {
    std::string folder;  // disk path
    std::vector<std::string> files;
    std::vector<std::vector<Located>> entries;  // per file
    std::uint64_t totalBytes = 0;

    ArchiveSet() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hlc-io-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        std::uint64_t rng = 0x9E3779B97F4A7C15ull;
        auto next = [&] {
            rng ^= rng << 13;
            rng ^= rng >> 7;
            rng ^= rng << 17;
            return rng;
        };
        constexpr std::uint64_t kPerArchive = 50u << 20;
        for (int a = 0; a < 4; ++a) {
            std::string key = "bench" + std::to_string(a);
            std::vector<rpdpack::Entry> es;
            std::uint64_t bytes = 0;
            while (bytes < kPerArchive) {
                // Sizes spread evenly on a log scale from 512 bytes to 2 MiB.
                double t = static_cast<double>(next() % 10000) / 10000.0;
                auto size = static_cast<std::size_t>(512.0 * std::pow(4096.0, t));
                size = std::min<std::size_t>(size, kPerArchive - bytes + 512);
                rpdpack::Entry e;
                e.name = key + "/dir/file" + std::to_string(es.size()) + ".bin";
                e.data.resize(size);
                for (std::size_t i = 0; i < size; i += 8) {
                    std::uint64_t v = next();
                    std::memcpy(e.data.data() + i, &v, std::min<std::size_t>(8, size - i));
                }
                bytes += size;
                es.push_back(std::move(e));
            }
            auto image = rpdpack::Build(es);
            std::string file = folder + "/" + key + ".rpd";
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                        static_cast<std::streamsize>(image.size()));
            files.push_back(file);
            // Where each entry lies, recomputed the way the packer lays them out.
            std::uint64_t offset = 4;
            std::uint64_t indexSize = 4;
            for (const auto& e : es) indexSize += 16 + e.name.size();
            offset += indexSize;
            std::vector<Located> located;
            for (const auto& e : es) {
                std::string path = "Bench" + std::to_string(a) + "\\Dir\\File" +
                                   e.name.substr(e.name.rfind("file") + 4);
                located.push_back({path, offset, static_cast<std::uint32_t>(e.data.size())});
                offset += e.data.size();
                totalBytes += e.data.size();
            }
            entries.push_back(std::move(located));
        }
    }
    ~ArchiveSet() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

ArchiveSet& Set() {
    static ArchiveSet set;
    return set;
}

void BM_ReadFileEveryEntry(benchmark::State& state) {
    ArchiveSet& set = Set();
    IO::PackedFileManager archives;
    const std::string root = *platform::mbcs::FromUtf8(set.folder) + "\\";
    archives.Load(root);
    for (auto _ : state) {
        for (const auto& file : set.entries) {
            for (const Located& e : file) {
                std::optional<std::vector<std::uint8_t>> data = archives.ReadFile(root + e.path);
                if (!data || data->size() != e.size) state.SkipWithError("entry not found");
                benchmark::DoNotOptimize(data);
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.totalBytes));
}
BENCHMARK(BM_ReadFileEveryEntry)->Unit(benchmark::kMillisecond);

void BM_PlainReadEveryEntry(benchmark::State& state) {
    ArchiveSet& set = Set();
    for (auto _ : state) {
        for (std::size_t f = 0; f < set.files.size(); ++f) {
            int fd = ::open(set.files[f].c_str(), O_RDONLY | O_CLOEXEC);
            for (const Located& e : set.entries[f]) {
                auto* data = new std::uint8_t[e.size];
                if (::pread(fd, data, e.size, static_cast<off_t>(e.offset)) != static_cast<ssize_t>(e.size)) {
                    state.SkipWithError("short read");
                }
                benchmark::DoNotOptimize(data);
                delete[] data;
            }
            ::close(fd);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.totalBytes));
}
BENCHMARK(BM_PlainReadEveryEntry)->Unit(benchmark::kMillisecond);

}  // namespace
