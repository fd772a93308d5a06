// The test program's entry. It runs headless wherever it is started from (ctest, a debugger, the
// command line): SDL's offscreen video and dummy audio drivers unless the environment names
// others, and LeakSanitizer's suppressions of the system GL driver (tests/lsan.supp) built in.
// With HLC_NO_SKIP=1 in the environment (the test script sets it), a skipped test fails: on a
// machine without a GL context or an audio device the drawing and sound tests skip, and a suite
// that skipped them must not report green.
//
// Every test gets a user folder of its own: XDG_DATA_HOME names a fresh empty folder for the
// test, removed after it. A start-up reads the system file there and a shutdown writes it, so
// without this a test would see the files an earlier test left, and would write into the real
// account's save folder.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#ifdef HLC_LSAN_SUPPRESSIONS
// Read by LeakSanitizer before main; LSAN_OPTIONS in the environment still adds to it.
extern "C" const char* __lsan_default_options() { return "suppressions=" HLC_LSAN_SUPPRESSIONS; }
// The sanitizer runtime of g++ 12 sometimes takes a dynamic TLS block of a library the GL driver
// loads for a block of an old glibc layout; the leak check at exit then reads a wild range and
// its tracer crashes ("Tracer caught signal 11") after every test passed, depending only on the
// program's layout. Not following __tls_get_addr leaves those blocks unscanned: the driver's
// allocations are suppressed anyway, and the program's own thread-local storage is static TLS,
// still scanned.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace {

class SkipIsFailure : public ::testing::EmptyTestEventListener {
    // Runs before the result printer's OnTestEnd (end events go to listeners in reverse order),
    // so the test is reported as failed, not skipped.
    void OnTestEnd(const ::testing::TestInfo& info) override {
        const ::testing::TestResult* result = info.result();
        if (!result->Skipped()) return;
        std::string why;
        for (int i = 0; i < result->total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result->GetTestPartResult(i);
            if (part.skipped()) why = part.message();
        }
        ADD_FAILURE() << "skipped, and HLC_NO_SKIP=1 makes a skip a failure: " << why;
    }
};

class PrivateUserFolder : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        const char* old = std::getenv("XDG_DATA_HOME");
        previous_ = old ? std::optional<std::string>(old) : std::nullopt;
        std::string pattern = (std::filesystem::temp_directory_path() / "hlc-user-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (previous_) {
            setenv("XDG_DATA_HOME", previous_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
            folder_.clear();
        }
    }

    std::optional<std::string> previous_;
    std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
    // Before any test opens a window or a sound device; a driver the environment names wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateUserFolder);
    const char* noSkip = std::getenv("HLC_NO_SKIP");
    if (noSkip != nullptr && std::string(noSkip) == "1")
        ::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
    return RUN_ALL_TESTS();
}
