#pragma once

// One file's road: from the chosen input to an MP3 beside it, put into place
// in one step once it is whole (output_file.h), the user's old MP3 of that
// name untouched until then. Several can be on their way at once; each owns
// its converter run, which the batch waits on and reads.

#include <memory>
#include <optional>
#include <string>

#include "converter_run.h"
#include "file_path.h"
#include "file_by_handle.h"
#include "folder_covers.h"
#include "listed_wma.h"
#include "output_file.h"
#include "run_verdict.h"
#include "wma_stamp.h"

struct FileResult {
    RunText text;
    RunVerdict verdict;
    // What the user should be told (UTF-8): empty for a whole run with
    // nothing else to say.
    std::string message;
};

// What the MP3's stamp records of the input.
WmaStamp StampOf(const InputFacts& input);

class FileConversion {
public:
    // Checks the request, the input and what stands at the output path, and
    // makes the file the converter is to write. Raises
    // ConversionRequestError, with nothing of the user's changed. covers:
    // where the batch keeps its folders' album pictures. listed: what the
    // listing of the input's folder showed, where it was found by listing
    // (OwnOutputFile takes it as it was).
    FileConversion(const FilePath& input, const std::wstring& converterPath, FolderCovers& covers,
                   const ListedWma* listed = nullptr);
    // Unless finished: the converter is ended and its file deleted.
    ~FileConversion() = default;
    FileConversion(const FileConversion&) = delete;
    FileConversion& operator=(const FileConversion&) = delete;

    // The input as the user knows it.
    const std::wstring& InputPath() const { return inputPath_; }
    // Starts the converter. Raises ConverterRunError when it cannot be
    // started; the caller abandons the road then.
    void Start();
    ConverterRun& Run() { return *run_; }
    // The input's play time as its header declares it; 0 when unknown.
    int DeclaredSeconds() const;

    // Once the converter has ended: writes the MP3's tag into our file,
    // judges the run, then puts the new MP3 in place, or deletes it and
    // leaves the old one. Raises ConverterRunError for a failed run, nothing
    // of the user's changed; a run whose input was replaced or written
    // meanwhile is one (its audio and its tag may be of two files), and so
    // is a whole run whose MP3's name, free when the road began, holds a file
    // of the user's now, which is kept.
    FileResult Finish();
    // Ends the road without a result (the run failed or was stopped): the
    // converter is ended and its file deleted.
    void Abandon();

private:
    // A whole MP3 put at its name (output_file.h, step 5).
    void PutWholeInPlace();
    // The reason of a failed run: that the input changed during it, that the
    // disk is full where it is, or its own.
    std::string FailureReason(const std::string& reason) const;
    // Whether the file at the input's path is no longer the one whose header
    // was read when the road began: another file, or written since.
    bool InputChanged() const;

    std::wstring inputPath_;
    // The input as file calls and the converter take it.
    std::wstring inputCallPath_;
    // The input's own facts when its header was read; none when it could
    // not be read.
    std::optional<FileFacts> inputAtStart_;
    InputFacts input_;
    std::wstring converterPath_;
    FolderCovers& covers_;
    OwnOutputFile output_;
    std::wstring commandLine_;
    // Declared last, so that the converter is ended before its file goes.
    std::unique_ptr<ConverterRun> run_;
};
