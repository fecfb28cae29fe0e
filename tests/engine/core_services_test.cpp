// Platform-side services: XXTEA framing, the random source, file access,
// platform injection and the language mapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/xxtea.h"
#include "testkit/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Seven bytes, so each call with it also depends on the padding to 16 bytes.
const std::string kKey = "Meadrun";

// Repeatable test bytes: 7, 138, 13 (269 cut to 8 bits) and so on. The factor 131 is odd, so no
// value comes twice within 256 bytes and a shifted or swapped block can't pass for the right one.
std::vector<std::uint8_t> textOfLength(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>((i * 131 + 7) & 0xFF);
    return v;
}

TEST(Xxtea, RoundTripsEveryLength) {
    // Lengths on both sides of the 4-byte word: nothing, part of a word, one whole word, just
    // under two, two, and many. For 0 the data pointer comes from an empty vector and may be null.
    for (std::size_t n : {0u, 1u, 3u, 4u, 7u, 8u, 1000u}) {
        auto plain = textOfLength(n);
        auto cipher = xxteaEncrypt(plain.data(), plain.size(), kKey.data(), kKey.size());
        EXPECT_EQ(cipher.size() % 4, 0u) << n;
        EXPECT_GE(cipher.size(), 8u) << n;
        if (n >= 8) {
            // Looks for plain text showing through behind the first word. The slice needs at least
            // n + 4 bytes of cipher, 12 for n = 8. Without the guard, n = 0 would compare two
            // empty vectors and fail.
            EXPECT_NE(std::vector<std::uint8_t>(cipher.begin() + 4, cipher.begin() + 4 + n), plain) << n;
        }
        auto back = xxteaDecrypt(cipher.data(), cipher.size(), kKey.data(), kKey.size());
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, plain) << n;
    }
}

TEST(Xxtea, RejectsTruncatedCorruptOrWrongKeyInput) {
    auto plain = textOfLength(100);
    auto cipher = xxteaEncrypt(plain.data(), plain.size(), kKey.data(), kKey.size());
    // Cuts to 0, 1, 4 and 7 are under the 8-byte minimum and size - 1 is no multiple of 4. Only
    // size - 4 still has a valid length, so it must be refused for its content.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{7}, cipher.size() - 4,
                            cipher.size() - 1}) {
        EXPECT_FALSE(xxteaDecrypt(cipher.data(), cut, kKey.data(), kKey.size())) << "cut to " << cut;
    }
    // One flipped bit leaves the length valid; wherever it sits, the decrypted content must give
    // it away.
    for (std::size_t at : {std::size_t{0}, std::size_t{5}, cipher.size() / 2, cipher.size() - 1}) {
        auto bad = cipher;
        bad[at] ^= 0x10;
        EXPECT_FALSE(xxteaDecrypt(bad.data(), bad.size(), kKey.data(), kKey.size())) << "flipped " << at;
    }
    // Same length as kKey, and the last letters differ in a single bit (0x6E against 0x6F), so a
    // key that is nearly right must fail too.
    const std::string other = "Meadruo";
    EXPECT_FALSE(xxteaDecrypt(cipher.data(), cipher.size(), other.data(), other.size()));
    EXPECT_FALSE(xxteaDecrypt(nullptr, 0, kKey.data(), kKey.size()));
}

TEST(Xxtea, StringHelpersAndKeyPadding) {
    auto cipher = xxteaEncrypt(std::string_view("{\n[\"a\"]=1,\n}"), "k");
    EXPECT_EQ(xxteaDecryptToString(cipher, "k"), "{\n[\"a\"]=1,\n}");
    // Keys are zero padded to 16 bytes, so "k" and "k\0" are the same key.
    EXPECT_EQ(xxteaDecryptToString(cipher, std::string_view("k\0", 2)), "{\n[\"a\"]=1,\n}");
}

TEST(RandomSource, SameSeedSameDrawsAndKnownFirstValues) {
    Random a(42), b(42), c(43);
    std::vector<std::uint32_t> da, db, dc;
    // The draws are interleaved on purpose: if the generators shared any state, a and b would part
    // although their seeds are equal.
    for (int i = 0; i < 5; ++i) {
        da.push_back(a.nextU32());
        db.push_back(b.nextU32());
        dc.push_back(c.nextU32());
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    // The PCG32 reference demo output for seed 42, stream 54.
    Random ref(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    // Each call moves the generator on, so the values must match in this order and from the very
    // first draw.
    for (std::uint32_t e : expected) EXPECT_EQ(ref.nextU32(), e);
}

TEST(RandomSource, IntegerRangesAreInclusiveAndCoverEveryValue) {
    Random r(7);
    struct Case { std::int64_t lo, hi; };
    // {5, 1} hands the bounds over reversed. The generator gets them as they stand, while the
    // checks use the sorted pair 1..5.
    for (Case c : {Case{1, 64}, Case{0, 0}, Case{-3, 3}, Case{5, 1}, Case{1, 1241232}}) {
        std::int64_t lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        std::set<std::int64_t> seen;
        for (int i = 0; i < 2000; ++i) {
            auto v = r.nextInt(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // Full coverage is asked of the narrow ranges only: 2000 draws miss a given value of 1..64
        // with a chance of about 2e-14, but can't reach 1241232 values. The + 1 counts both ends,
        // so -3..3 must give 7.
        if (hi - lo < 100) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(hi - lo + 1)) << lo << ".." << hi;
        }
    }
    for (int i = 0; i < 1000; ++i) {
        double d = r.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(RandomSource, SmallRangesAreNotBiased) {
    Random r(2024);
    std::map<std::int64_t, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[r.nextInt(1, 6)];
    // 10000 hits are expected for each face with a standard deviation near 91, so 500 is more than
    // five deviations. The fixed seed makes the outcome the same on each run.
    for (auto [v, n] : counts) EXPECT_NEAR(n, draws / 6, 500) << v;
}

TEST(Files, SearchPathsOrderAndAtomicWrites) {
    const TempFolder folder("files-test");
    const fs::path base = folder.path();
    fs::create_directories(base / "first");
    fs::create_directories(base / "second");
    // The unnamed streams are closed at the end of their statements, so the text is on disk before
    // anything reads it.
    std::ofstream(base / "first" / "a.txt") << "from first";
    std::ofstream(base / "second" / "a.txt") << "from second";
    std::ofstream(base / "second" / "b.txt") << "only second";
    auto& fu = FileUtils::getInstance();
    // a.txt lies in both folders and must come from the one listed first; b.txt shows that the
    // search goes on to the second.
    fu.setSearchPaths({(base / "first").string(), (base / "second").string()});
    EXPECT_EQ(fu.getStringFromFile("a.txt"), "from first");
    EXPECT_EQ(fu.getStringFromFile("b.txt"), "only second");
    EXPECT_FALSE(fu.getStringFromFile("c.txt"));
    EXPECT_EQ(fu.fullPathForFilename("c.txt"), "");
    EXPECT_TRUE(fu.isFileExist((base / "second" / "b.txt").string()));  // absolute paths as given

    std::string target = (base / "save.bin").string();
    ASSERT_TRUE(FileUtils::writeStringToFile(target, "one"));
    // The second write has to replace an existing file, not append to it or refuse, and must leave
    // no .tmp file beside it.
    ASSERT_TRUE(FileUtils::writeStringToFile(target, "two"));
    EXPECT_EQ(fu.getStringFromFile(target), "two");
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    EXPECT_FALSE(FileUtils::writeStringToFile((base / "no-such-dir" / "x").string(), "x"));
    // FileUtils is one shared instance, so without this the tests that follow would go on
    // searching this test's folder.
    fu.resetSearchPaths();
}

TEST(PlatformServices, InjectedServicesAnswerAndSystemOnesAreSane) {
    auto fake = std::make_shared<FakePlatform>();
    fake->directory = "/tmp/x/";
    fake->language = 17;
    fake->seconds = 1234;
    fake->date = {2024, 366, 3};
    setPlatform(fake);
    EXPECT_EQ(platform().writableDirectory(), "/tmp/x/");
    EXPECT_EQ(platform().deviceLanguage(), 17);
    EXPECT_EQ(platform().wallClockSeconds(), 1234);
    EXPECT_EQ(platform().localDate(), (CalendarDate{2024, 366, 3}));
    // A null platform brings the system one back. It also ends the injection, which would
    // otherwise last into later tests.
    setPlatform(nullptr);
    CalendarDate today = platform().localDate();
    EXPECT_GE(today.yday, 1);
    EXPECT_LE(today.yday, 366);
    EXPECT_GE(today.weekday, 1);
    EXPECT_LE(today.weekday, 7);
    EXPECT_GT(platform().wallClockSeconds(), 1'600'000'000);
}

// The game cannot make its per-user folder (here a file stands where a parent
// folder should be): it says so, naming that folder, and saves in the working
// directory.
TEST(PlatformServices, AnUnmakeableSaveFolderFallsBackToTheWorkingDirectoryAndSaysSo) {
    TempFolder folder("pref-path");
    std::ofstream(folder.path() / "blocker") << "a file, not a folder";
    const std::string blocked = (folder.path() / "blocker" / "data").string();
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text that getenv returned. After that, `old`
    // serves only to tell an unset variable from an empty one.
    const std::string oldValue = old ? old : "";
    ::setenv("XDG_DATA_HOME", blocked.c_str(), 1);
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });

    const std::string dir = SystemPlatform().writableDirectory();

    // The sink and the variable are put back before the first assertion, because a failing
    // ASSERT_EQ leaves the test at once and the sink would keep a reference to the dead `lines`.
    setLogSink({});
    if (old) ::setenv("XDG_DATA_HOME", oldValue.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dir, fs::current_path().string() + "/");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(blocked), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(fs::current_path().string()), std::string::npos) << lines[0];
}

TEST(PlatformServices, LocaleLanguagesMapToGameCodes) {
    // A region after either "_" or "-" is accepted, as is upper case. An unknown language and an
    // empty locale both give -1, which can't be confused with 0, the code for "en".
    const std::pair<const char*, int> cases[] = {
        {"en", 0}, {"zh", 1}, {"fr", 2}, {"de", 4}, {"pt_BR", 10}, {"nl", 12}, {"id", 13}, {"hi", 14},
        {"ms", 15}, {"fil", 16}, {"th", 17}, {"vi-VN", 18}, {"JA", 8}, {"sv", -1}, {"", -1}};
    for (auto [locale, code] : cases) EXPECT_EQ(languageCodeForLocale(locale), code) << locale;
}

}  // namespace
