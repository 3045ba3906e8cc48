/*
 * Checks how a reader of converter output turns text that arrives in arbitrary pieces into a
 * progress bar and into facts about the whole run. One path sends chunks through ReadChunk and
 * Finish and merges their partial updates into what a bar would show, stopping at the first
 * unreadable number. The other path goes through ReadInChunks and compares the fields of the
 * resulting ReaderOutcome. Tables of cases pair a text with its expected result, and many tests
 * demand that same result for the whole text, for each split in two and for single bytes. Tests
 * that depend on encoding or on exact chunk limits drive a reader directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "converter_text.h"
#include "integer_field.h"
#include "reader_outcome.h"
#include "base/logic/test_code_pages.h"

namespace {

// What the bar shows after a reader has been fed some chunks, or the error it raised.
struct Shown {
    // In whole seconds. Unset means that no update has carried a maximum, which differs from a
    // maximum of 0: a duration of 00:00:00.50 does set 0.
    std::optional<int> maximum;
    std::optional<int> position;
    // Empty when nothing was thrown. Otherwise it holds the exception's text, and the two values
    // above stay as they were before the failing chunk.
    std::string error;

    // Comparing the optionals directly keeps unset apart from 0, so a bar that was never moved
    // does not pass for one that stands at zero.
    bool operator==(const Shown& other) const {
        return maximum == other.maximum && position == other.position && error == other.error;
    }
};

// GoogleTest finds this operator through the argument's namespace and prints both sides of a
// failed comparison with it, for example {max 180, position unset, error ""}.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    // The return type has to be spelled out: plain deduction would drop the reference and try to
    // copy the stream, which does not compile. Returning the stream also lets the callers below go
    // on writing after the value.
    const auto show = [&](const std::optional<int>& v) -> std::ostream& {
        return v ? out << *v : out << "unset";
    };
    out << "{max ";
    show(shown.maximum) << ", position ";
    show(shown.position) << ", error \"" << shown.error << "\"}";
    return out;
}

// An update carries only what changed, so absent fields must leave the earlier values alone. With
// a position of 5 shown, an update that holds only a maximum of 9 gives maximum 9 and position 5.
void Apply(const ProgressUpdate& update, Shown& shown) {
    if (update.maximum) shown.maximum = update.maximum;
    if (update.position) shown.position = update.position;
}

// Stands for the converter's end among the chunks.
const std::string kEnd = "<end>";

// Plays one converter run against a new reader and returns the final bar. Finish is called only
// where kEnd stands in the list, so a case without it shows what the reader gives while the pipe
// is still open.
Shown Feed(const std::vector<std::string>& chunks) {
    ConverterTextReader reader(TestCodePage::Korean());
    Shown shown;
    try {
        for (const std::string& chunk : chunks) {
            // The marker is recognised by its whole value, so a chunk of real text must not be
            // exactly equal to it. If either call throws, Apply is not reached and that chunk
            // contributes nothing, even when a good duration came before the bad time in it.
            Apply(chunk == kEnd ? reader.Finish() : reader.ReadChunk(chunk), shown);
        }
    } catch (const InvalidIntegerError& e) {
        // The exception has already left the loop, so the chunks after the bad one are not read.
        // Values applied from earlier chunks are kept and returned along with the message.
        shown.error = e.what();
    }
    return shown;
}

// A test name from a case's description: its letters and digits, '_' for the rest.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    // Works on a copy, since the parameter is const. Two descriptions in one table that differ
    // only in punctuation would end up as the same name, and GoogleTest requires the names of a
    // suite to be unique.
    std::string name = info.param.name;
    for (char& ch : name) {
        // isalnum is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast. The description "three-digit hours" becomes three_digit_hours.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

// Gives a case the line ends of a Windows pipe. A lone '\r', which ends a progress line, passes
// through unchanged. The input must have bare '\n' ends, because an existing "\r\n" would come out
// as "\r\r\n".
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
    // The bar after the whole text and Finish. The tests compare it for many different splits, so
    // it must not depend on where the chunks end.
    Shown shown;
};

// Marks an absent value in the tables. It also fills optionals of std::uint64_t further down,
// where the conversion from an empty optional<int> gives an empty one.
const std::optional<int> kUnset;

// Clock times become whole seconds with the fraction dropped: 00:02:51.44 is 2 * 60 + 51 = 171,
// and 99:59:59.50 is 356400 + 3540 + 59 = 359999. A time of N/A leaves the value unset, while a
// negative time gives position 0. The decoys hold the same keywords inside tags and file names and
// must not move the bar. In the unreadable rows no good value comes before the bad field, so the
// expected bar is the same wherever the text is cut.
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

// A pipe may deliver a line in any number of pieces, so a field, a keyword or a line end can be
// split between two reads. Each reading ends with kEnd, which makes the reader deal with whatever
// it still holds.
TEST_P(RealConverterLines, GiveTheSameBarHoweverThePipeCutsThem) {
    const LineCase& c = GetParam();
    // The second form adds splits between '\r' and '\n', where the reader must not take the '\n'
    // at the start of the next chunk for something new. For a text without '\n' both forms are the
    // same.
    for (const std::string& text : {c.text, WithCrLf(c.text)}) {
        EXPECT_EQ(Feed({text, kEnd}), c.shown) << "whole";
        // Both limits are included, so the first and the last split each contain an empty chunk,
        // which the reader has to accept without effect. substr allows a start equal to the size
        // and throws only beyond it.
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            EXPECT_EQ(Feed({text.substr(0, cut), text.substr(cut), kEnd}), c.shown)
                << "cut at " << cut;
        }
        std::vector<std::string> bytes;
        // The arguments go to the string constructor that takes a count and a character, so each
        // element is a string of one byte.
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
    // The chunk limits are part of the rule being checked, so these cases are not cut again. A
    // case that needs the end of the run must list kEnd itself; without it an unfinished line
    // stays unread.
    std::vector<std::string> chunks;
    Shown shown;
};

// Within a chunk the first progress line sets the position, and at the end the last readable one
// does: times 25 and 30.01 in one chunk show 25, then 30 after Finish. The first duration above
// zero stands for good, but 0 or N/A lets a later chunk supply another; a second duration in the
// same chunk is ignored even then. Numbers may be hexadecimal, so $1:0x2:03 is 3600 + 120 + 3 =
// 3723. A bad clock time is quoted whole, as '00:0x:05', but a bad duration only by its failing
// part.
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

// Feed runs twice on nothing shared: each call uses the chunks exactly as listed and adds no end
// marker of its own.
TEST_P(ConverterFieldRules, SetTheBar) { EXPECT_EQ(Feed(GetParam().chunks), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Rules, ConverterFieldRules, testing::ValuesIn(kRuleCases),
                         CaseName<RuleCase>);

// Runs a complete recorded log through one reader and then asks it for each kind of result, so the
// rules that other tests check one by one must also hold together on real output.
TEST(ConverterText, FollowsARecordedRunOfTheWindowsConverter) {
    // VELMORA_FIXTURES must be defined by the build as a string literal, since it is joined to the
    // file name at compile time. Binary mode matters on Windows, where text mode would turn "\r\n"
    // into "\n" and the reader would no longer see the recorded line ends.
    std::ifstream file(VELMORA_FIXTURES "/converter_log_10s.txt", std::ios::binary);
    // A fatal check, because with no file the log would be empty and the later expectations would
    // fail for a misleading reason.
    ASSERT_TRUE(file);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string log = text.str();

    ConverterTextReader reader(TestCodePage::Korean());
    Shown shown;
    // Fixed pieces of 700 bytes fall at arbitrary places in the lines. The last piece may be
    // shorter, as substr stops at the end of the string.
    for (size_t at = 0; at < log.size(); at += 700)
        Apply(reader.ReadChunk(log.substr(at, 700)), shown);
    // Finish has to come before the checks: it reads a last line that has no line end and settles
    // the position on the last progress line instead of the first one of the last chunk.
    Apply(reader.Finish(), shown);
    EXPECT_EQ(shown, (Shown{10, 10, ""}));
    EXPECT_EQ(reader.LastTimeSeconds(), 10);
    EXPECT_EQ(reader.DecodingErrors(), 0);
    // The same run in milliseconds keeps the fraction that the seconds drop: 10030 here against 10
    // above.
    EXPECT_EQ(reader.DurationMs(), 10030u);
    EXPECT_EQ(reader.LastTimeMs(), 10030u);
    EXPECT_EQ(reader.SkippedPackets(), 0);
    EXPECT_FALSE(reader.ProtectionDetected());
    EXPECT_FALSE(reader.NoSpaceLeft());
    // A whole run leaves no reason: the banner, the description of the files
    // (Korean names included), the guess of the channel layout, progress and
    // statistics are not reasons.
    EXPECT_EQ(reader.FailureReason(), "");
    // Checked apart from FailureReason because the reader keeps more lines than that text quotes.
    EXPECT_TRUE(reader.ReasonLines().empty());
}

// Every way of reading a text that the tests compare: whole, cut in two at
// every byte, and a byte at a time.
std::vector<std::pair<std::string, ReaderOutcome>> EveryWayOfReading(std::string_view text) {
    // One code page serves all the readings, so a difference between two outcomes can only come
    // from how the text was divided.
    const CodePage& page = TestCodePage::Korean();
    std::vector<std::pair<std::string, ReaderOutcome>> outcomes;
    outcomes.emplace_back("whole", ReadInChunks({text}, page));
    // A text of n bytes gives n + 1 splits and n + 3 readings in all, so the cost grows with the
    // square of the length and the texts should stay short. An empty text still gets three
    // readings. The label in each pair tells which split failed.
    for (size_t cut = 0; cut <= text.size(); ++cut)
        outcomes.emplace_back("cut at " + std::to_string(cut),
                              ReadInChunks(CutAt(text, cut), page));
    outcomes.emplace_back("a byte at a time", ReadInChunks(InPiecesOf(text, 1), page));
    return outcomes;
}

struct ReasonCase {
    const char* name;
    std::string text;
    // The kept lines joined by '\n', with no line end after the last one. Empty when the text
    // gives no reason.
    std::string reason;
};

// At most the last three lines are quoted, so one to five gives three, four, five. Equal
// neighbours count once, but a line that returns after another one counts again. Line ends and
// trailing blanks are dropped and blank lines are skipped, while a bracketed prefix such as [wmav2
// @ 050002c0] stays. The banner, the description of the files, progress, statistics and repeat
// notices take none of the three places, so they cannot push out a real error that came before
// them.
const ReasonCase kReasonCases[] = {
    {"disk full",
     "av_interleaved_write_frame(): No space left on device\n"
     "Error writing trailer of C:\\x.mp3: No space left on device\n"
     "size=    1024kB time=00:01:05.25 bitrate= 128.5kbits/s speed=48.1x\r\n"
     "video:0kB audio:1022kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: "
     "unknown\n"
     "Conversion failed!\n",
     "av_interleaved_write_frame(): No space left on device\n"
     "Error writing trailer of C:\\x.mp3: No space left on device\n"
     "Conversion failed!"},
    {"missing input after the banner",
     "ffmpeg version N-92722-gf22fcd4483 Copyright (c) 2000-2018 the FFmpeg developers\r\n"
     "  built with gcc 8.2.1 (GCC) 20181201\r\n"
     "  configuration: --enable-gpl --enable-version3\r\n"
     "  libavutil      56. 24.101 / 56. 24.101\r\n"
     "C:\\x.wma: No such file or directory\r\n",
     "C:\\x.wma: No such file or directory"},
    {"missing input in a current build",
     "ffmpeg version 7.1.5 Copyright (c) 2000-2026 the FFmpeg developers\r\n"
     "  libswresample   5.  3.100 /  5.  3.100\r\n"
     "[in#0 @ 02021300] Error opening input: No such file or directory\r\n"
     "Error opening input file C:\\x.wma.\r\n"
     "Error opening input files: No such file or directory\r\n",
     "[in#0 @ 02021300] Error opening input: No such file or directory\n"
     "Error opening input file C:\\x.wma.\n"
     "Error opening input files: No such file or directory"},
    {"the last three of more", "one\ntwo\nthree\nfour\nfive\n", "three\nfour\nfive"},
    {"a repeated line counts once",
     "Invalid data found\nInvalid data found\nInvalid data found\nConversion failed!\n",
     "Invalid data found\nConversion failed!"},
    {"a line that comes back later counts again", "skip\nother\nskip\n", "skip\nother\nskip"},
    {"the description of the files is not a reason",
     "Input #0, asf, from 'C:\\x.wma':\r\n"
     "  Metadata:\r\n"
     "    title           : Duration\r\n"
     "  Duration: 00:03:00.00, start: 0.000000, bitrate: 137 kb/s\r\n"
     "    Stream #0:0: Audio: wmav2 (a[1][0][0] / 0x0161), 44100 Hz, mono, fltp, 128 kb/s\r\n"
     "Stream mapping:\r\n"
     "  Stream #0:0 -> #0:0 (wmav2 (native) -> mp3 (libmp3lame))\r\n"
     "Press [q] to stop, [?] for help\r\n"
     "Output #0, mp3, to 'C:\\x.mp3':\r\n",
     ""},
    {"progress and statistics are not reasons",
     "Conversion failed!\n"
     "frame=    0 fps=0.0 q=0.0 size=       0KiB time=N/A bitrate=N/A speed=N/A    \r"
     "size=N/A bitrate=N/A\r"
     "Lsize=     158kB time=00:00:10.03 bitrate= 128.7kbits/s\r\n"
     "[out#0/mp3 @ 01ee2640] video:0KiB audio:1124KiB subtitle:0KiB other streams:0KiB\r\n"
     "video:0kB audio:157kB subtitle:0kB\r\n"
     "    Last message repeated 2 times\r\n",
     "Conversion failed!"},
    {"log prefixes stay", "[wmav2 @ 050002c0] Input packet size too small (43 < 743)\r\n",
     "[wmav2 @ 050002c0] Input packet size too small (43 < 743)"},
    {"the guess of the channel layout is no reason",
     "Guessed Channel Layout for Input Stream #0.0 : stereo\r\n"
     "Decoder (codec wmalossless) not found for input stream #0:0\r\n"
     "[aist#0:0/wmalossless @ 020a2380] Guessed Channel Layout: stereo\r\n",
     "Decoder (codec wmalossless) not found for input stream #0:0"},
    {"blanks after the text dropped", "Conversion failed!   \t\r\n   \r\n", "Conversion failed!"},
    {"an unfinished last line counts at the end", "one\ntwo", "one\ntwo"},
    {"nothing said", "", ""},
};

// GoogleTest finds this overload because it is in the same namespace as the type. Without it a
// failing parameter would be printed as the raw bytes of the struct, which say nothing about the
// case.
void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

class ConverterFailureReason : public testing::TestWithParam<ReasonCase> {};

TEST_P(ConverterFailureReason, IsTheLastLinesOfItsOwnHoweverThePipeCutsThem) {
    // The expectation below is not fatal, so one run reports each way of reading that fails, with
    // its label.
    for (const auto& [how, outcome] : EveryWayOfReading(GetParam().text)) {
        EXPECT_EQ(outcome.reason, GetParam().reason) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ConverterFailureReason, testing::ValuesIn(kReasonCases),
                         CaseName<ReasonCase>);

// The encoding is decided line by line, because one run can mix paths and messages in different
// encodings. FailureReason is asked without Finish here, which works since each line fed is
// complete.
TEST(ConverterFailureReason, EachLineIsDecodedFromUtf8OrTheAnsiCodePage) {
    const TestCodePage& korean = TestCodePage::Korean();
    ConverterTextReader utf8(korean);
    // The bytes are written as escapes so that the input does not depend on the source encoding.
    // The escape ends at the '.', which is no hexadecimal digit; a letter from a to f there would
    // be taken into it. The blank line that follows must not become a reason.
    utf8.ReadChunk("C:\\\xEC\x9D\x8C\xEC\x95\x85.wma: No such file or directory\r\n   \r\n");
    EXPECT_EQ(utf8.FailureReason(), "C:\\음악.wma: No such file or directory");

    ConverterTextReader ansi(korean);
    // The same name in the code page's bytes, which are not valid UTF-8, so the reader has to fall
    // back to the page it was given.
    ansi.ReadChunk(korean.FromUtf8("C:\\음악.wma: Invalid data found\n"));
    EXPECT_EQ(ansi.FailureReason(), "C:\\음악.wma: Invalid data found");

    // A path in UTF-8 and a message in the code page, each read on its own.
    ConverterTextReader mixed(korean);
    // Deciding once for the whole chunk would garble one of the two lines: the second is not valid
    // UTF-8, and the first would be misread in the code page.
    mixed.ReadChunk("C:\\\xEC\x9D\x8C\xEC\x95\x85.wma: failed\n" + korean.FromUtf8("오류\n"));
    EXPECT_EQ(mixed.FailureReason(), "C:\\음악.wma: failed\n오류");

    ConverterTextReader none(korean);
    none.ReadChunk(" \r\n");
    EXPECT_EQ(none.FailureReason(), "");
}

struct CountCase {
    const char* name;
    std::string text;
    // Counts each error line plus the repeats reported for it, and stops at the largest int.
    int decodingErrors;
};

// A repeat notice belongs to the message before it: an error followed by "repeated 12 times" makes
// 1 + 12 = 13, and the 2 repeats after the skip message add nothing. Both wordings of the error
// count, but not as part of a progress line. In the last row 1 + 3 * 999999999 = 2999999998 does
// not fit in an int, so the sum must stay at 2147483647 instead of wrapping.
const CountCase kDecodingErrorCases[] = {
    {"old build", "Error while decoding stream #0:0: Invalid data found when processing input\r\n",
     1},
    {"current build",
     "[aist#0:0/wmav2 @ 01ee1d40] [dec:wmav2 @ 01f1c400] Error submitting packet to decoder: "
     "Invalid data found when processing input\r\n",
     1},
    {"repeated",
     "Error while decoding stream #0:0: Operation not permitted\r\n"
     "    Last message repeated 4 times\r\n",
     5},
    {"repeated in a current build",
     "[aist#0:0/wmav2 @ 01ee1d40] [dec:wmav2 @ 01f1c440] Error submitting packet to decoder: "
     "Operation not permitted\r\n"
     "    Last message repeated 12 times\r\n"
     "[asf @ 01ee1580] ff asf skip 0 (unknown stream)\r\n"
     "    Last message repeated 2 times\r\n",
     13},
    {"repeats of another message",
     "[asf @ 04ffe400] ff asf skip 0 (unknown stream)\r\n"
     "    Last message repeated 2 times\r\n"
     "[wmav2 @ 050002c0] overflow (1876 > 1864) in spectral RLE, ignoring\r\n",
     0},
    {"repeats after another message that followed an error",
     "Error while decoding stream #0:0: Operation not permitted\r\n"
     "[asf @ 00f211c0] ff asf skip 0 (unknown stream)\r\n"
     "    Last message repeated 1 times\r\n"
     "Error while decoding stream #0:0: Operation not permitted\r\n",
     2},
    {"among progress lines",
     "size=     256kB time=00:00:23.01 bitrate=  91.1kbits/s speed=  46x    \r"
     "Error while decoding stream #0:0: Operation not permitted\r\n"
     "size=     512kB time=00:00:46.66 bitrate=  89.9kbits/s speed=46.6x    \r"
     "Error while decoding stream #0:0: Operation not permitted\r\n",
     2},
    {"other errors", "Error opening input file C:\\x.wma.\r\nConversion failed!\r\n", 0},
    // Progress lines are no log messages, whatever follows their fields.
    {"decoy in a progress line",
     "size=   1kB time=00:00:01.00 bitrate= 1.0kbits/s Error while decoding stream\r", 0},
    {"count too large to hold",
     "Error while decoding stream #0:0: Invalid data\n"
     "    Last message repeated 999999999 times\n"
     "    Last message repeated 999999999 times\n"
     "    Last message repeated 999999999 times\n",
     std::numeric_limits<int>::max()},
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class ConverterDecodingErrors : public testing::TestWithParam<CountCase> {};

// The link between an error and its repeat notice has to survive a split between the two lines, or
// even inside the number of repeats.
TEST_P(ConverterDecodingErrors, AreCountedWithTheirRepeatsHoweverThePipeCutsThem) {
    for (const auto& [how, outcome] : EveryWayOfReading(GetParam().text)) {
        EXPECT_EQ(outcome.decodingErrors, GetParam().decodingErrors) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ConverterDecodingErrors, testing::ValuesIn(kDecodingErrorCases),
                         CaseName<CountCase>);

struct LastTimeCase {
    const char* name;
    std::string text;
    // Whole seconds, and unset unless some progress line reached at least one second. This differs
    // from the bar, which does show 0.
    std::optional<int> lastTime;
};

// The last time above zero wins, not the largest: 30 followed by 20 gives 20. A closing line at
// zero does not erase the progress before it, so 00:01:08.90 stays as 68. Half a second drops to 0
// and counts as no time at all. The value is not limited by the duration, so 12 stands against a
// duration of 10, and an unreadable later time leaves the earlier 5.
const LastTimeCase kLastTimeCases[] = {
    {"no progress", "  Duration: 00:00:10.03, start: 0.000000, bitrate: 138 kb/s\r\n", kUnset},
    {"the last line's time",
     "size=     256KiB time=00:00:23.55 bitrate=  89.0kbits/s speed=47.1x    \r"
     "size=    1125KiB time=00:01:12.02 bitrate= 127.9kbits/s speed=  49x    \r\n",
     72},
    {"the last, not the largest",
     "size= 1kB time=00:00:30.00 bitrate\rsize= 1kB time=00:00:20.00 bitrate\r\n", 20},
    {"old build in seconds", "size=     256kB time=16.00 bitrate= 131.1kbits/s    \r", 16},
    // Builds from 5.1 on start at zero; 7.1 and 8.1 end at zero after a whole
    // run of a file with cover art.
    {"a first line at zero",
     "size=       0kB time=00:00:00.00 bitrate=N/A speed=   0x    \r"
     "size=     157kB time=00:00:10.09 bitrate= 127.5kbits/s speed=  43x    \r\n",
     10},
    {"a final line at zero",
     "size=    1024kB time=00:01:08.90 bitrate= 121.7kbits/s speed=45.9x    \r"
     "frame=    1 fps=0.1 q=-0.0 Lsize=    9377KiB time=00:00:00.00 bitrate=6983141818.2kbits/s "
     "speed=9.02e-07x    \r\n",
     68},
    {"only zero and N/A",
     "frame=    0 fps=0.0 q=0.0 size=       0KiB time=N/A bitrate=N/A speed=N/A    \r"
     "frame=    1 fps=0.1 q=-0.0 Lsize=     158KiB time=00:00:00.00 bitrate=117972363.6kbits/s "
     "speed=4.74e-05x    \r\n",
     kUnset},
    {"under a second", "size= 1kB time=00:00:00.50 bitrate\r", kUnset},
    {"negative", "size=       0kB time=-00:00:00.02 bitrate=N/A speed=N/A    \r", kUnset},
    {"beyond the duration, unclamped",
     "  Duration: 00:00:10.00, start\nsize= 1kB time=00:00:12.00 bitrate\r", 12},
    {"an unreadable later line passed over",
     "size= 1kB time=5.00 bitrate\rsize= 1kB time=6x.00 bitrate\r", 5},
};

void PrintTo(const LastTimeCase& c, std::ostream* out) { *out << c.name; }

class ConverterLastTime : public testing::TestWithParam<LastTimeCase> {};

TEST_P(ConverterLastTime, IsTheLastTimeAboveZeroHoweverThePipeCutsThem) {
    for (const auto& [how, outcome] : EveryWayOfReading(GetParam().text)) {
        EXPECT_EQ(outcome.lastTime, GetParam().lastTime) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ConverterLastTime, testing::ValuesIn(kLastTimeCases),
                         CaseName<LastTimeCase>);

struct MillisecondCase {
    const char* name;
    std::string text;
    // Not optional, so 0 covers both a missing duration and one given as N/A.
    std::uint64_t durationMs;
    // Unset when no time above zero was seen. The test is made in milliseconds, so 0.50 counts
    // here as 500 although it gives no last time in whole seconds.
    std::optional<std::uint64_t> lastTimeMs;
};

// The fraction is read by its place value and cut after three digits: .7 is 700, .44 is 440,
// .705123 is 705 and .299999 is 299, not 300. Zero and negative times do not replace an earlier
// one. In the row beyond 32 bits, 59 minutes, 59.99 seconds make 3540000 + 59990 = 3599990, and
// the ull suffix makes the product with the hours 64 bits wide, as it would overflow an int.
const MillisecondCase kMillisecondCases[] = {
    {"current build",
     "  Duration: 00:03:00.00, start: 0.000000, bitrate: 137 kb/s\r\n"
     "size=    2560kB time=00:02:51.44 bitrate= 122.3kbits/s speed=31.1x    \r",
     180000, 171440},
    {"old build in seconds", "  Duration: 00:00:10.03, start\r\nsize= 256kB time=16.00 bitrate\r",
     10030, 16000},
    {"fraction of one digit", "  Duration: 00:00:01.7, start\r\nsize= 1kB time=1.3 bitrate\r", 1700,
     1300},
    {"fraction of six digits",
     "  Duration: 00:00:01.705123, start\r\n"
     "size= 1kB time=00:00:01.299999 bitrate\r",
     1705, 1299},
    {"no fraction digits", "  Duration: 00:00:02., start\r\n", 2000, kUnset},
    {"hours", "  Duration: 01:00:00.5, start\r\nsize= 1kB time=100:00:00.25 bitrate\r", 3600500,
     360000250},
    // Exact where the bar's seconds wrap as 32-bit fields.
    {"beyond 32 bits", "  Duration: 2147483647:59:59.99, start\r\n",
     2147483647ull * 3600000 + 3599990, kUnset},
    {"under a second counts", "size= 1kB time=00:00:00.50 bitrate\r", 0, 500},
    {"zero is no evidence",
     "size= 1kB time=00:00:05.00 bitrate\rsize= 1kB time=00:00:00.00 bitrate\r\n", 0, 5000},
    {"negative", "size= 0kB time=-00:00:00.02 bitrate\rsize= 0kB time=-0.50 bitrate\r", 0, kUnset},
    {"not available", "  Duration: N/A, bitrate: N/A\r\nsize=N/A time=N/A bitrate=N/A\r", 0,
     kUnset},
};

void PrintTo(const MillisecondCase& c, std::ostream* out) { *out << c.name; }

class ConverterMilliseconds : public testing::TestWithParam<MillisecondCase> {};

// A split inside the fraction is the delicate case: if the digits before it were taken as
// complete, .44 could be read as .4 and give 400 instead of 440.
TEST_P(ConverterMilliseconds, AreReadWithTheirFractionHoweverThePipeCutsThem) {
    for (const auto& [how, outcome] : EveryWayOfReading(GetParam().text)) {
        EXPECT_EQ(outcome.durationMs, GetParam().durationMs) << how;
        EXPECT_EQ(outcome.lastTimeMs, GetParam().lastTimeMs) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ConverterMilliseconds, testing::ValuesIn(kMillisecondCases),
                         CaseName<MillisecondCase>);

struct SkipCase {
    const char* name;
    std::string text;
    // Counts messages, not the number printed in them.
    int skippedPackets;
    int decodingErrors;
};

// "skip 743" adds one, just like "skip 0", and a repeat notice adds its own number, so one line
// and 2 repeats make 3. The mixed row proves that the two counters stay apart: 12 repeats go to
// the errors, 2 to the skips, and the repeat after the overflow message to neither.
const SkipCase kSkipCases[] = {
    {"old build", "[asf @ 04ffe400] ff asf skip 0 (unknown stream)\r\n", 1, 0},
    {"current build", "[in#0/asf @ 01091580] ff asf skip 743 (unknown stream)\r\n", 1, 0},
    {"with repeats",
     "[in#0/asf @ 01091580] ff asf skip 0 (unknown stream)\r\n"
     "    Last message repeated 2 times\r\n",
     3, 0},
    {"among decoding errors",
     "[aist#0:0/wmav2 @ 01ee1d40] [dec:wmav2 @ 01f1c440] Error submitting packet to decoder: "
     "Operation not permitted\r\n"
     "    Last message repeated 12 times\r\n"
     "[asf @ 01ee1580] ff asf skip 0 (unknown stream)\r\n"
     "    Last message repeated 2 times\r\n"
     "[wmav2 @ 050002c0] overflow (1876 > 1864) in spectral RLE, ignoring\r\n"
     "    Last message repeated 1 times\r\n",
     3, 13},
    // Only the reader's own line counts.
    {"decoys",
     "    comment         : ff asf skip 0 (unknown stream)\r\n"
     "size= 1kB time=00:00:01.00 bitrate= 1.0kbits/s ff asf skip 0\r\n"
     "Input #0, asf, from 'C:\\ff asf skip 1.wma':\r\n",
     0, 0},
};

void PrintTo(const SkipCase& c, std::ostream* out) { *out << c.name; }

class ConverterSkippedPackets : public testing::TestWithParam<SkipCase> {};

// Both counters are checked on each reading, so a repeat credited to the wrong one shows up even
// if the sum is right.
TEST_P(ConverterSkippedPackets, AreCountedApartFromDecodingErrors) {
    for (const auto& [how, outcome] : EveryWayOfReading(GetParam().text)) {
        EXPECT_EQ(outcome.skippedPackets, GetParam().skippedPackets) << how;
        EXPECT_EQ(outcome.decodingErrors, GetParam().decodingErrors) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ConverterSkippedPackets, testing::ValuesIn(kSkipCases),
                         CaseName<SkipCase>);

struct NoticeCase {
    const char* name;
    std::string text;
    // The notice without its bracketed prefix, or empty when there was none.
    std::string protectionNotice;
    bool noSpaceLeft;
};

// The wording alone is not enough, since tags and file names can contain it. In the rows that
// report a full disk the phrase ends the line, whereas in the decoy it is followed by ".mp3.".
// When two protection notices appear, the first is kept even though the second is the longer one.
const NoticeCase kNoticeCases[] = {
    {"protected, up to 7.1",
     "[asf @ 051be7c0] DRM protected stream detected, decoding will likely fail!\r\n",
     "DRM protected stream detected, decoding will likely fail!", false},
    {"protected, from 8.1",
     "[in#0 @ 01241840] DRM protected stream detected, decoding will likely fail!\r\n",
     "DRM protected stream detected, decoding will likely fail!", false},
    {"protected, extended",
     "[in#0 @ 01251840] Ext DRM protected stream detected, decoding will likely fail!\r\n",
     "Ext DRM protected stream detected, decoding will likely fail!", false},
    {"the first notice stands",
     "DRM protected stream detected, decoding will likely fail!\r\n"
     "[asf @ 0] Ext DRM protected stream detected, decoding will likely fail!\r\n",
     "DRM protected stream detected, decoding will likely fail!", false},
    // The converter shows the protection's tags among the metadata, and a
    // file's name may say anything.
    {"tags and names are no notice",
     "Input #0, asf, from 'C:\\DRM protected stream detected.wma':\r\n"
     "    ASF_Protection_Type: DRM\r\n"
     "    title           : DRM protected stream detected, decoding will likely fail!\r\n"
     "Error opening input file C:\\DRM protected stream detected.wma.\r\n",
     "", false},
    {"no space, old build", "Error writing trailer of Z:\\dev\\full: No space left on device\r\n",
     "", true},
    {"no space, current build",
     "[out#0/mp3 @ 020a2ac0] Error writing trailer: No space left on device\r\n", "", true},
    {"a name that says no space",
     "Output #0, mp3, to 'C:\\No space left on device.mp3':\r\n"
     "Error opening output file C:\\a: No space left on device.mp3.\r\n",
     "", false},
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

class ConverterNotices : public testing::TestWithParam<NoticeCase> {};

TEST_P(ConverterNotices, OfAProtectedInputOrAFullDiskAreTheConvertersOwnLines) {
    for (const auto& [how, outcome] : EveryWayOfReading(GetParam().text)) {
        EXPECT_EQ(outcome.protectionNotice, GetParam().protectionNotice) << how;
        EXPECT_EQ(outcome.noSpaceLeft, GetParam().noSpaceLeft) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ConverterNotices, testing::ValuesIn(kNoticeCases),
                         CaseName<NoticeCase>);

// Of eight lines the reader keeps the last six, and FailureReason quotes the last three of those.
// Raising the quoted number above the kept one would have no effect.
TEST(ConverterText, KeepsMoreReasonLinesThanItQuotes) {
    ConverterTextReader reader(TestCodePage::Korean());
    reader.ReadChunk("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n");
    EXPECT_EQ(reader.ReasonLines(),
              (std::vector<std::string>{"three", "four", "five", "six", "seven", "eight"}));
    EXPECT_EQ(reader.FailureReason(), "six\nseven\neight");

    // Taken without Finish and from a text with no duration or progress, so it pins down the
    // defaults: 0 for the duration and unset for the time.
    const RunText run = reader.Summary();
    EXPECT_EQ(run.durationSeconds, 0);
    EXPECT_FALSE(run.lastTimeMs);
}

// The field arrives in the code page's bytes, yet the message must be UTF-8 throughout, so the
// reader has to convert the field before it is quoted.
TEST(ConverterText, ErrorNamesAnAnsiFieldAsUtf8) {
    const std::string field = TestCodePage::Korean().FromUtf8("시간");
    EXPECT_EQ(Feed({"size= 1kB time=" + field + ".0\r"}).error,
              "'시간' is not a valid integer value");
}

// A line of more than 400000 bytes arrives in 102 chunks before its end is seen. Its time stands
// near the beginning, so the reader may drop the tail but must still give 4 once '\r' comes.
TEST(ConverterText, KeepsTheBeginningOfAnOverlongLine) {
    std::vector<std::string> chunks{"size= 1kB time=00:00:04.00 bitrate "};
    for (int i = 0; i < 100; ++i) chunks.push_back(std::string(4000, 'w'));
    chunks.push_back("\r");
    EXPECT_EQ(Feed(chunks), (Shown{kUnset, 4, ""}));
    chunks.push_back("size= 1kB time=00:00:06.00 bitrate\r");
    // Feed starts again with a new reader and replays the long line too. The result of 6 shows
    // that the overlong line does not spoil the one after it.
    EXPECT_EQ(Feed(chunks), (Shown{kUnset, 6, ""}));
}

}  // namespace
