/*
 * Feeds converter output to ConverterTextReader in chunks and checks the progress bar's maximum
 * and position that come out. Feed builds a fresh reader, hands it the chunks in order, calls
 * Finish for the kEnd marker, and lets Apply fold the updates into one Shown that is compared as a
 * whole. One table replays lines cut at every byte position, the other sets the chunk boundaries
 * by hand. Some tests use the reader directly to check LastLine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "converter_text.h"
#include "integer_field.h"
#include "test_code_pages.h"

namespace {

// What the bar shows after a reader has been fed some chunks, or the error it raised.
struct Shown {
    // Unset means that no update carried a value, which is not the same as 0: a case expecting 0
    // fails when nothing was reported.
    std::optional<int> maximum;
    std::optional<int> position;
    std::string error;

    bool operator==(const Shown& other) const {
        return maximum == other.maximum && position == other.position && error == other.error;
    }
};

// GoogleTest finds this through the argument's namespace and prints a mismatch as, for example,
// {max 180, position unset, error ""} instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    const auto show = [&](const std::optional<int>& v) -> std::ostream& {
        return v ? out << *v : out << "unset";
    };
    out << "{max ";
    show(shown.maximum) << ", position ";
    show(shown.position) << ", error \"" << shown.error << "\"}";
    return out;
}

// A field missing from an update leaves the earlier value: after position 5, an update with only
// maximum 9 gives {9, 5}.
void Apply(const ProgressUpdate& update, Shown& shown) {
    if (update.maximum) shown.maximum = update.maximum;
    if (update.position) shown.position = update.position;
}

// Stands for the converter's end among the chunks.
const std::string kEnd = "<end>";

Shown Feed(const std::vector<std::string>& chunks) {
    ConverterTextReader reader(TestCodePage::Korean());
    Shown shown;
    // An unreadable number ends the feed. ReadChunk throws before it returns an update, so
    // whatever the same chunk had already yielded is not applied: a good duration followed by
    // time=x.0 in one chunk leaves the maximum unset.
    try {
        for (const std::string& chunk : chunks) {
            Apply(chunk == kEnd ? reader.Finish() : reader.ReadChunk(chunk), shown);
        }
    } catch (const InvalidIntegerError& e) {
        shown.error = e.what();
    }
    return shown;
}

// A test name from a case's description: its letters and digits, '_' for the rest.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    // GoogleTest allows only letters, digits and underscores here and needs unique names, so two
    // descriptions that differ only in punctuation would collide.
    std::string name = info.param.name;
    for (char& ch : name) {
        // isalnum is undefined for negative values, which a plain char can hold.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

// Only '\n' gets a '\r' before it. A lone '\r', which ends a progress line, stays as it is.
std::string WithCrLf(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

// Real lines of converter builds, each case ending with the bar they must give.
struct LineCase {
    const char* name;
    std::string text;
    Shown shown;
};

const std::optional<int> kUnset;

// Fractions are dropped: 00:02:51.44 gives 2 * 60 + 51 = 171. Hours may have three digits, so
// 100:00:00.00 gives 360000. A negative time gives 0, and N/A gives no value at all. In the decoys
// the keywords stand inside a tag value or a file name, where they must not be taken for fields.
const LineCase kLineCases[] = {
    {"current build duration",
     "  Duration: 00:03:00.00, start: 0.000000, bitrate: 137 kb/s\n",
     {180, kUnset, ""}},
    {"current build progress",
     "size=    2560kB time=00:02:51.44 bitrate= 122.3kbits/s speed=31.1x    \r",
     {kUnset, 171, ""}},
    {"old build progress in seconds",
     "size=     256kB time=16.00 bitrate= 131.1kbits/s    \r",
     {kUnset, 16, ""}},
    {"old build final line",
     "  Duration: 00:03:00.00, start: 0.000000, bitrate: 137 kb/s\n"
     "frame=    1 fps=0.0 q=-0.0 Lsize=    2813kB time=180.05 bitrate= 128.0kbits/s    \n",
     {180, 180, ""}},
    {"last line beyond the duration",
     "  Duration: 00:03:00.00, start: 0.000000, bitrate: 137 kb/s\n"
     "size=    2813kB time=00:03:00.05 bitrate= 128.0kbits/s speed=31.3x    \n",
     {180, 180, ""}},
    {"video build progress",
     "frame=  250 fps= 50 q=28.0 size=     512kB time=00:00:10.00 bitrate= 419.4kbits/s\r",
     {kUnset, 10, ""}},
    {"times not available", "size=N/A time=N/A bitrate=N/A speed=N/A    \r", {kUnset, kUnset, ""}},
    {"duration not available", "  Duration: N/A, bitrate: N/A\n", {kUnset, kUnset, ""}},
    {"negative time",
     "size=       0kB time=-00:00:00.02 bitrate=N/A speed=N/A    \r",
     {kUnset, 0, ""}},
    {"three-digit hours",
     "  Duration: 100:00:00.00, start: 0.000000, bitrate: 128 kb/s\n"
     "size=  999999kB time=99:59:59.50 bitrate= 128.0kbits/s speed=30x\r",
     {360000, 359999, ""}},
    {"log message glued to a progress line",
     "size=     512kB time=00:00:32.00 bitrate= 131.1kbits/s speed=32x[wmav2 @ 0a1b2c3d] "
     "frame_len overflow\n",
     {kUnset, 32, ""}},
    {"decoy tag line",
     "    comment         : Duration: 99:59:59.99 time=12.34\n",
     {kUnset, kUnset, ""}},
    {"decoy file name",
     "Input #0, asf, from 'C:\\Music\\time=1 x.wma':\n"
     "Output #0, mp3, to 'C:\\Music\\Duration: 5.mp3':\n",
     {kUnset, kUnset, ""}},
    {"unreadable time",
     "size=      10kB time=1x2.50 bitrate= 128.0kbits/s\r",
     {kUnset, kUnset, "'1x2' is not a valid integer value"}},
    {"unreadable duration",
     "  Duration: 00:03:xx.00, start: 0.000000\n",
     {kUnset, kUnset, "'xx' is not a valid integer value"}},
};

class RealConverterLines : public testing::TestWithParam<LineCase> {};

// A case must not mix a good value with an unreadable one: read in one chunk the good value is
// lost with the exception, while a cut between the two would let it through, so no single expected
// bar would fit.
TEST_P(RealConverterLines, GiveTheSameBarHoweverThePipeCutsThem) {
    const LineCase& c = GetParam();
    for (const std::string& text : {c.text, WithCrLf(c.text)}) {
        EXPECT_EQ(Feed({text, kEnd}), c.shown) << "whole";
        // Both ends are included, so the first and last rounds feed an empty chunk, which must
        // change nothing. With CRLF text one cut also falls between '\r' and '\n'.
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            EXPECT_EQ(Feed({text.substr(0, cut), text.substr(cut), kEnd}), c.shown)
                << "cut at " << cut;
        }
        std::vector<std::string> bytes;
        for (char b : text) bytes.emplace_back(1, b);
        bytes.push_back(kEnd);
        EXPECT_EQ(Feed(bytes), c.shown) << "a byte at a time";
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, RealConverterLines, testing::ValuesIn(kLineCases),
                         CaseName<LineCase>);

// The duration and elapsed-time rules, chunk by chunk.
struct RuleCase {
    const char* name;
    // Each string is one ReadChunk call. Without kEnd at the end, a line that has no line end yet
    // stays unread.
    std::vector<std::string> chunks;
    // A bad time is quoted whole up to its fraction ('00:0x:05'), a bad duration only by its
    // failing part ('xx' of 00:03:xx.00).
    Shown shown;
};

// Within one chunk the first progress line counts, across chunks the newest, and at the end the
// last readable one. A maximum above 0 is final, but after 0 or N/A a later chunk may still set
// it: 00:00:00.50 gives 0, and 00:00:05.00 in the next chunk gives 5. Hex parts are accepted, so
// $1:0x2:03 is 3600 + 120 + 3 = 3723.
const RuleCase kRuleCases[] = {
    {"minutes and seconds", {"  Duration: 00:03:45.12, start\n"}, {225, kUnset, ""}},
    {"one hour", {"  Duration: 01:00:00.00, start\n"}, {3600, kUnset, ""}},
    {"fraction dropped", {"size= 1kB time=12.34 bitrate\r"}, {kUnset, 12, ""}},
    {"fraction never rounds", {"size= 1kB time=59.99 bitrate\r"}, {kUnset, 59, ""}},
    {"clock fraction dropped", {"size= 1kB time=00:00:59.99 bitrate\r"}, {kUnset, 59, ""}},
    {"first progress line of a chunk counts",
     {"size= 1kB time=5.00 bitrate\rsize= 2kB time=7.00 bitrate\r"},
     {kUnset, 5, ""}},
    {"each chunk moves the bar",
     {"size= 1kB time=5.00 bitrate\r", "size= 2kB time=7.00 bitrate\r"},
     {kUnset, 7, ""}},
    {"chunk without time keeps the position",
     {"size= 1kB time=5.00 bitrate\r", "  Duration: 00:00:09.00, start\nStream mapping:\n"},
     {9, 5, ""}},
    {"later duration ignored",
     {"  Duration: 00:00:09.00, start\n", "  Duration: 00:00:50.00, start\n"},
     {9, kUnset, ""}},
    {"later duration in the same chunk ignored",
     {"  Duration: 00:00:00.50, start\n  Duration: 00:00:50.00, start\n"},
     {0, kUnset, ""}},
    {"zero duration stays armed",
     {"  Duration: 00:00:00.50, start\n", "  Duration: 00:00:05.00, start\n"},
     {5, kUnset, ""}},
    {"unavailable duration stays armed",
     {"  Duration: N/A, bitrate: N/A\n", "  Duration: 00:00:05.00, start\n"},
     {5, kUnset, ""}},
    {"unavailable time keeps the position",
     {"size= 1kB time=5.00 bitrate\r", "size=N/A time=N/A bitrate=N/A\r"},
     {kUnset, 5, ""}},
    {"blanks before the seconds", {"size= 1kB time=  12.30 bitrate\r"}, {kUnset, 12, ""}},
    {"negative seconds", {"size= 1kB time=-3.00 bitrate\r"}, {kUnset, 0, ""}},
    {"position above an unknown duration", {"size= 1kB time=250.00 bitrate\r"}, {kUnset, 250, ""}},
    {"field cut across chunks", {"size= 1kB time=00:01:0", "5.20 bitrate\r"}, {kUnset, 65, ""}},
    {"duration cut across chunks",
     {"  Duration: 00:0", "3:00.00, start: 0.0\n"},
     {180, kUnset, ""}},
    {"unfinished line waits", {"size= 1kB time=00:00:08.00 bitrate"}, {kUnset, kUnset, ""}},
    {"unfinished line read at the end",
     {"size= 1kB time=00:00:08.00 bitrate", kEnd},
     {kUnset, 8, ""}},
    {"last progress line stands at the end",
     {"  Duration: 00:00:30.00, start\n",
      "size= 1kB time=00:00:25.00 bitrate\rsize= 2kB time=00:00:30.01 bitrate\n", kEnd},
     {30, 30, ""}},
    {"end without progress keeps the position",
     {"size= 1kB time=5.00 bitrate\r", "video:0kB\n", kEnd},
     {kUnset, 5, ""}},
    {"unreadable later line ignored at the end",
     {"size= 1kB time=5.00 bitrate\rsize= 1kB time=6x.00 bitrate\r", kEnd},
     {kUnset, 5, ""}},
    {"unavailable later line keeps the position at the end",
     {"size= 1kB time=5.00 bitrate\rsize=N/A time=N/A bitrate\r", kEnd},
     {kUnset, 5, ""}},
    {"blank field",
     {"size= 1kB time=   .5 bitrate\r"},
     {kUnset, kUnset, "'   ' is not a valid integer value"}},
    {"empty field",
     {"size= 1kB time=.5 bitrate\r"},
     {kUnset, kUnset, "'' is not a valid integer value"}},
    {"clock of two parts",
     {"size= 1kB time=01:05.00 bitrate\r"},
     {kUnset, kUnset, "'01:05' is not a valid integer value"}},
    {"unreadable clock",
     {"size= 1kB time=00:0x:05.00 bitrate\r"},
     {kUnset, kUnset, "'00:0x:05' is not a valid integer value"}},
    {"duration without a fraction",
     {"  Duration: 00:00:05\n"},
     {kUnset, kUnset, "'' is not a valid integer value"}},
    {"duration before the bad time",
     {"  Duration: 00:00:05.00\nsize= 1kB time=x.0\r"},
     {kUnset, kUnset, "'x' is not a valid integer value"}},
    {"hex fields as the rule accepts", {"  Duration: $1:0x2:03.00, start\n"}, {3723, kUnset, ""}},
};

class ConverterFieldRules : public testing::TestWithParam<RuleCase> {};

TEST_P(ConverterFieldRules, SetTheBar) { EXPECT_EQ(Feed(GetParam().chunks), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Rules, ConverterFieldRules, testing::ValuesIn(kRuleCases),
                         CaseName<RuleCase>);

TEST(ConverterText, FollowsARecordedRunOfTheWindowsConverter) {
    // Binary mode keeps the recorded line ends. Text mode on Windows would turn "\r\n" into "\n"
    // before the reader sees it.
    std::ifstream file(VELMORA_FIXTURES "/converter_log_10s.txt", std::ios::binary);
    ASSERT_TRUE(file);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string log = text.str();

    ConverterTextReader reader(TestCodePage::Korean());
    Shown shown;
    // Slices of 700 bytes cut the lines wherever they happen to fall, and substr shortens the last
    // one. Nothing catches InvalidIntegerError here, so an unreadable field fails the test.
    for (size_t at = 0; at < log.size(); at += 700)
        Apply(reader.ReadChunk(log.substr(at, 700)), shown);
    Apply(reader.Finish(), shown);
    EXPECT_EQ(shown, (Shown{10, 10, ""}));
    EXPECT_EQ(reader.LastLine(),
              "video:0kB audio:157kB subtitle:0kB other streams:0kB global headers:0kB "
              "muxing overhead: 0.302646%");
}

TEST(ConverterText, LastLineIsDecodedFromUtf8OrTheAnsiCodePage) {
    ConverterTextReader utf8(TestCodePage::Korean());
    // The escapes are 음악 in UTF-8. The line of blanks after it must not become the last line.
    utf8.ReadChunk("C:\\\xEC\x9D\x8C\xEC\x95\x85.wma: No such file or directory\r\n   \r\n");
    EXPECT_EQ(utf8.LastLine(), "C:\\음악.wma: No such file or directory");

    ConverterTextReader ansi(TestCodePage::Korean());
    // The same name in the Korean code page is not valid UTF-8, so the reader has to fall back to
    // the code page it was given.
    ansi.ReadChunk(TestCodePage::Korean().FromUtf8("C:\\음악.wma: Invalid data found\n"));
    EXPECT_EQ(ansi.LastLine(), "C:\\음악.wma: Invalid data found");

    ConverterTextReader none(TestCodePage::Korean());
    none.ReadChunk(" \r\n");
    EXPECT_EQ(none.LastLine(), "");
}

TEST(ConverterText, ErrorNamesAnAnsiFieldAsUtf8) {
    // The field goes in as code page bytes, yet the error must quote it in UTF-8.
    const std::string field = TestCodePage::Korean().FromUtf8("시간");
    EXPECT_EQ(Feed({"size= 1kB time=" + field + ".0\r"}).error,
              "'시간' is not a valid integer value");
}

TEST(ConverterText, KeepsTheBeginningOfAnOverlongLine) {
    std::vector<std::string> chunks{"size= 1kB time=00:00:04.00 bitrate "};
    // 100 chunks of 4000 bytes put 400,000 bytes on one line before its '\r' arrives. The time at
    // its start must still be read.
    for (int i = 0; i < 100; ++i) chunks.push_back(std::string(4000, 'w'));
    chunks.push_back("\r");
    EXPECT_EQ(Feed(chunks), (Shown{kUnset, 4, ""}));
    // The second Feed starts with a new reader and replays everything, which shows that the
    // overlong line does not swallow the one after it.
    chunks.push_back("size= 1kB time=00:00:06.00 bitrate\r");
    EXPECT_EQ(Feed(chunks), (Shown{kUnset, 6, ""}));
}

}  // namespace
