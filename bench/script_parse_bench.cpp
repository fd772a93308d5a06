// Parsing a scenario script against reading it: a 50,000-line script of mixed text, tags and
// speaker lines, read line by line from the archive's line reader (the plain read), then read
// and cut into elements as the scenario parser does each line (comment cut, "%name%" replaced,
// ParseLine), and last through ScenarioParser::ParseAhead into a fill queue.
//
// Reported as lines per second of the thread's CPU time; the parsing runs also give their cost as
// a multiple of the plain read ("x_read"). Target: parsing costs no more than 20 times the plain read. Opening the
// script (copying it out of the archive) is left out of every figure.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "io/FileManager.h"
#include "io/MemStdioFile.h"
#include "io/PackedFileManager.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenario/ElementParser.h"
#include "scenario/ScenarioParser.h"

namespace {

constexpr int kLines = 50000;

// A script as the writers write them: narration and dialogue, speaker lines, ruby and voice
// tags, stage commands, page breaks, comments and the given name.
std::string MakeScript() {
    const char* const kShapes[] = {
        "＠ユイ",
        "<voice name=\"yui_{n}\">「おはよう、%name%。今日は港の灯りがよく見えるね」",
        "潮の匂いが窓から流れこんで、机の上の地図をそっと揺らしていた。",
        "<ruby text=\"みなと\">港</ruby>の<ruby text=\"あか\">灯</ruby>りが、ひとつずつ点いていく。<pb>",
        "<bg name=\"street_{n}\" time=\"500\" effect=\"fade\">",
        "<chara name=\"yui\" face=\"smile\" pos=\"center\" layer=\"chara1\">",
        "// 場面転換の前に一呼吸おく",
        "<wait time=\"1000\">",
        "＠オルグ",
        "「そうだな……行こうか」<pb>",
        "<se name=\"door_open\" loop=\"0\">",
        "<monologue>",
        "  夜の桟橋は静かで、遠くで汽笛が一度だけ鳴った。  ",
        "<mobilephone title=\"件名\" from=\"ユイ\">",
        "明日の約束、忘れないでね。<pb>",
        "",
    };
    std::string script;
    for (int i = 0; i < kLines; ++i) {
        std::string line = kShapes[i % std::size(kShapes)];
        if (std::size_t at = line.find("{n}"); at != std::string::npos) line.replace(at, 3, std::to_string(i % 100));
        script += line;
        script += "\r\n";
    }
    return script;
}

struct Fixture {
    std::string folder;  // disk path
    std::unique_ptr<IO::FileManager> files;
    std::unique_ptr<IO::PackedFileManager> archives;

    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hlc-script-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        const std::string script = MakeScript();
        const auto image = rpdpack::Build({{"scenario/bench.quarn", {script.begin(), script.end()}}});
        std::filesystem::create_directories(folder + "/Resource");
        std::ofstream(folder + "/Resource/scenario.rpd", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(folder) + "/bin/HLC");
        archives = std::make_unique<IO::PackedFileManager>();
        archives->Load(files->GetPath(IO::FolderKind::Resource));
    }
    ~Fixture() {
        archives.reset();
        files.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string Path() const { return files->GetPath(IO::FolderKind::Scenario) + "bench.quarn"; }
};

Fixture& Get() {
    static Fixture fixture;
    return fixture;
}

// The thread's own CPU time: the machine may be shared, and the figure that matters is the
// ratio of two loops on one thread.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds per line of the plain read, for the parsing runs' multiple.
double plainSecondsPerLine = 0;

void Report(benchmark::State& state, double seconds, int lines, bool isPlain) {
    const double perLine = seconds / (static_cast<double>(state.iterations()) * lines);
    state.counters["lines/s"] = 1.0 / perLine;
    if (isPlain) plainSecondsPerLine = perLine;
    else if (plainSecondsPerLine > 0) state.counters["x_read"] = perLine / plainSecondsPerLine;
}

void BM_ReadLines(benchmark::State& state) {
    Fixture& f = Get();
    double seconds = 0;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        IO::MemStdioFile reader;
        if (!reader.Open(f.Path())) state.SkipWithError("script not found");
        std::string line;
        lines = 0;
        state.ResumeTiming();
        const double start = ThreadSeconds();
        while (reader.ReadString(line)) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
        seconds += ThreadSeconds() - start;
    }
    Report(state, seconds, lines, true);
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

void BM_ParseLines(benchmark::State& state) {
    Fixture& f = Get();
    const Scenario::ElementParser parser;
    const std::string givenName = "ユイ";
    double seconds = 0;
    int lines = 0;
    std::size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        IO::MemStdioFile reader;
        if (!reader.Open(f.Path())) state.SkipWithError("script not found");
        std::string line;
        std::vector<std::unique_ptr<Scenario::Element>> out;
        lines = 0;
        elements = 0;
        state.ResumeTiming();
        const double start = ThreadSeconds();
        while (reader.ReadString(line)) {
            Scenario::ScenarioParser::StripComment(line);
            if (line.rfind("＠", 0) != 0) Scenario::ScenarioParser::ReplaceNamePlaceholder(line, givenName);
            out.clear();
            parser.ParseLine(line, out);
            elements += out.size();
            ++lines;
        }
        seconds += ThreadSeconds() - start;
    }
    Report(state, seconds, lines, false);
    state.counters["elements/line"] = static_cast<double>(elements) / lines;
}
BENCHMARK(BM_ParseLines)->Unit(benchmark::kMillisecond);

void BM_ParseAhead(benchmark::State& state) {
    Get();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scenario::ElementCollector fill;
        Scenario::ScenarioParser parser(fill);
        parser.SetContext("ユイ", true);
        if (!parser.Open("bench")) state.SkipWithError("script not found");
        state.ResumeTiming();
        const double start = ThreadSeconds();
        while (parser.ParseAhead() == 1) fill.Clear();  // the executor takes each block
        fill.Clear();
        seconds += ThreadSeconds() - start;
    }
    Report(state, seconds, kLines, false);
}
BENCHMARK(BM_ParseAhead)->Unit(benchmark::kMillisecond);

}  // namespace
