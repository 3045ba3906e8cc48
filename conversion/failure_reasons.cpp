#include "failure_reasons.h"

#include <optional>

#include "conversion_messages.h"
#include "converter_contract.h"
#include "converter_lines.h"
#include "converter_text.h"
#include "text_affixes.h"

namespace {

// The reasons the table knows, the strongest first: where several show in
// one run, the first of them is why it failed (a protected input makes the
// decoder fail too; a full disk ends the run with an invalid trailer).
enum class Reason {
    Protected,
    DecoderMissing,
    TooDamaged,
    DiskFull,
    AccessDenied,
    NotFound,
    InvalidData
};

// Which file a line is about, where that matters to the reason.
enum class Side { Unknown, Input, Output };

struct Recognized {
    Reason reason;
    std::string codec;  // the decoder that is missing
};

constexpr std::string_view kOldDecoderMissing = "Decoder (codec ";  // … wmalossless) not found …
constexpr std::string_view kDecoderMissing = "no decoder found for: ";  // 7.1 and later
constexpr std::string_view kDecodeErrorRate = "Decode error rate ";
constexpr std::string_view kExceedsMaximum = " exceeds maximum";

constexpr struct {
    std::string_view error;
    Reason reason;
} kSystemErrors[] = {
    {kNoSpaceLeft, Reason::DiskFull},
    {"Permission denied", Reason::AccessDenied},
    {"No such file or directory", Reason::NotFound},
    {"Invalid data found when processing input", Reason::InvalidData},
};

// The WMA formats by the converter's names of their decoders.
constexpr struct {
    std::string_view codec;
    std::string_view format;
} kFormats[] = {
    {"wmalossless", "WMA Lossless"},
    {"wmavoice", "WMA Voice"},
    {"wmapro", "WMA Pro"},
    {"wmav2", "WMA 2"},
    {"wmav1", "WMA 1"},
};

// The converter's closing words, which tell that it failed but not why.
constexpr std::string_view kClosingWords = "Conversion failed!";
constexpr std::string_view kFileNamedStarts[] = {"Error opening input file ",
                                                 "Error opening output file "};
constexpr size_t kMaxQuotedLines = 3;
constexpr std::uint32_t kEndedFromOutsideCode = 1;
constexpr size_t kMaxCodecName = 32;

bool Contains(std::string_view text, std::string_view part) {
    return !part.empty() && text.find(part) != std::string_view::npos;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The name of the decoder a line says is missing; none for another line.
std::optional<std::string> MissingDecoder(std::string_view text) {
    if (const size_t at = text.find(kDecoderMissing); at != std::string_view::npos)
        return std::string(Trimmed(text.substr(at + kDecoderMissing.size())));
    if (const size_t at = text.find(kOldDecoderMissing); at != std::string_view::npos) {
        const size_t start = at + kOldDecoderMissing.size();
        const size_t close = text.find(") not found", start);
        if (close != std::string_view::npos) return std::string(text.substr(start, close - start));
    }
    return std::nullopt;
}

std::optional<Recognized> Recognize(std::string_view line) {
    const std::string_view text = WithoutLogPrefixes(line);
    if (IsProtectionNotice(line)) return Recognized{Reason::Protected, {}};
    if (auto codec = MissingDecoder(text)) return Recognized{Reason::DecoderMissing, *codec};
    if (StartsWith(text, kDecodeErrorRate) && Contains(text, kExceedsMaximum))
        return Recognized{Reason::TooDamaged, {}};
    for (const auto& known : kSystemErrors) {
        if (EndsWithError(text, known.error)) return Recognized{known.reason, {}};
    }
    return std::nullopt;
}

// A path as the converter may print it: as it was given, or without the
// extended form's prefix, as a converter that shows names the user's way
// writes it.
std::vector<std::string> FormsOf(const std::string& path) {
    static constexpr std::string_view kExtended = "\\\\?\\";
    static constexpr std::string_view kExtendedUnc = "\\\\?\\UNC\\";
    std::vector<std::string> forms;
    if (path.empty()) return forms;
    forms.push_back(path);
    if (StartsWith(path, kExtendedUnc)) {
        forms.push_back("\\\\" + path.substr(kExtendedUnc.size()));
    } else if (StartsWith(path, kExtended)) {
        forms.push_back(path.substr(kExtended.size()));
    }
    return forms;
}

bool Names(std::string_view text, const std::string& path) {
    for (const std::string& form : FormsOf(path)) {
        if (Contains(text, form)) return true;
    }
    return false;
}

Side SideOf(std::string_view text, const ConverterPaths& paths) {
    if (Names(text, paths.input)) return Side::Input;
    if (Names(text, paths.output)) return Side::Output;
    if (Contains(text, "input")) return Side::Input;
    if (Contains(text, "output")) return Side::Output;
    return Side::Unknown;
}

// A decoder's name is shown only as a plain word: it comes from the
// converter's text.
std::string FormatName(std::string_view codec) {
    for (const auto& known : kFormats) {
        if (codec == known.codec) return std::string(known.format);
    }
    const bool plain =
        !codec.empty() && codec.size() <= kMaxCodecName &&
        codec.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos;
    return plain ? std::string(codec) : std::string();
}

std::string KoreanReason(const Recognized& recognized, Side side) {
    switch (recognized.reason) {
        case Reason::Protected:
            return ProtectedInputMessage();
        case Reason::DecoderMissing:
            return DecoderMissingMessage(FormatName(recognized.codec));
        case Reason::TooDamaged:
            return TooDamagedMessage();
        case Reason::DiskFull:
            return DiskFullMessage();
        case Reason::AccessDenied:
            switch (side) {
                case Side::Input:
                    return InputUnreadableMessage();
                case Side::Output:
                    return Mp3UnwritableMessage();
                case Side::Unknown:
                    break;
            }
            return FileInaccessibleMessage();
        case Reason::NotFound:
            switch (side) {
                case Side::Input:
                    return InputNotFoundMessage();
                case Side::Output:
                    return OutputFolderNotFoundMessage();
                case Side::Unknown:
                    break;
            }
            return FileOrFolderNotFoundMessage();
        case Reason::InvalidData:
            break;
    }
    return NotWmaOrDamagedMessage();
}

// The path the line starts with, followed by ": ", if it does.
std::optional<size_t> PathPrefixLength(std::string_view text, const ConverterPaths& paths) {
    for (const std::string& given : {paths.input, paths.output}) {
        for (const std::string& path : FormsOf(given)) {
            if (StartsWith(text, path) && StartsWith(text.substr(path.size()), ": "))
                return path.size() + 2;
        }
    }
    return std::nullopt;
}

// The line with a path in front of its text removed, its log prefix kept.
std::string WithoutPathPrefix(std::string_view line, const ConverterPaths& paths) {
    const std::string_view text = WithoutLogPrefixes(line);
    const size_t logPrefix = line.size() - text.size();
    const auto path = PathPrefixLength(text, paths);
    if (!path) return std::string(line);
    return std::string(line.substr(0, logPrefix)) + std::string(text.substr(*path));
}

// Of the lines that gave the reason, the one to quote: one that names no
// file, else one whose path stands in front (without it), else the first.
std::string Quote(const std::vector<std::string_view>& texts, const ConverterPaths& paths) {
    for (const std::string_view text : texts) {
        if (!Names(text, paths.input) && !Names(text, paths.output)) return std::string(text);
    }
    for (const std::string_view text : texts) {
        if (const auto path = PathPrefixLength(text, paths)) return std::string(text.substr(*path));
    }
    return std::string(texts.front());
}

bool IsClosingLine(std::string_view line) {
    const std::string_view text = WithoutLogPrefixes(line);
    if (text == kClosingWords) return true;
    for (const std::string_view start : kFileNamedStarts) {
        if (StartsWith(text, start)) return true;
    }
    return false;
}

std::string UnknownReasonMessage(std::uint32_t exitCode,
                                 const std::vector<std::string>& reasonLines,
                                 const ConverterPaths& paths) {
    // Ended from outside (Task Manager ends a program with 1) before it said
    // anything of a failure.
    if (exitCode == kEndedFromOutsideCode && reasonLines.empty())
        return WithDetailAtEnd(UnfinishedRunMessage(),
                               " (종료 코드 " + FormatExitCode(exitCode) + ")");
    std::vector<std::string_view> lines;
    for (const std::string& line : reasonLines) {
        if (!IsClosingLine(line)) lines.push_back(line);
    }
    if (lines.empty()) lines.assign(reasonLines.begin(), reasonLines.end());
    if (lines.size() > kMaxQuotedLines) lines.erase(lines.begin(), lines.end() - kMaxQuotedLines);
    std::string reason;
    for (const std::string_view line : lines) {
        if (!reason.empty()) reason += '\n';
        reason += WithoutPathPrefix(line, paths);
    }
    return ConverterFailedMessage(exitCode, reason);
}

}  // namespace

std::string FailedRunMessage(std::uint32_t exitCode, const std::vector<std::string>& reasonLines,
                             std::string_view protectionNotice, const ConverterPaths& paths) {
    // Whatever it printed before, it stopped because it cannot run here.
    if (exitCode == kIllegalInstructionExitCode) return UnsupportedProcessorMessage();
    std::optional<Recognized> strongest;
    std::vector<std::string_view> texts;  // the lines of the strongest reason
    if (!protectionNotice.empty()) {
        strongest = Recognized{Reason::Protected, {}};
        texts.push_back(WithoutLogPrefixes(protectionNotice));
    }
    for (const std::string& line : reasonLines) {
        const auto recognized = Recognize(line);
        if (!recognized) continue;
        if (!strongest || recognized->reason < strongest->reason) {
            strongest = recognized;
            texts.clear();
        }
        if (recognized->reason == strongest->reason) texts.push_back(WithoutLogPrefixes(line));
    }
    if (!strongest) return UnknownReasonMessage(exitCode, reasonLines, paths);

    Side side = Side::Unknown;
    for (const std::string_view text : texts) {
        if (side == Side::Unknown) side = SideOf(text, paths);
    }
    return WithDetailAtEnd(KoreanReason(*strongest, side),
                           "\n(ffmpeg.exe: " + Quote(texts, paths) + ")");
}

std::string FailedRunMessage(std::uint32_t exitCode, const ConverterTextReader& reader,
                             const ConverterPaths& paths) {
    return FailedRunMessage(exitCode, reader.ReasonLines(), reader.ProtectionNotice(), paths);
}
