#pragma once

// The plain program's part of the batch benchmark: what running the converter
// costs with nothing around it.

#include <windows.h>

#include <string>
#include <vector>

// The folder's WMA files in name order, which is also their natural order here.
std::vector<std::wstring> WmaFilesIn(const std::wstring& folder);

// Starts the converter with the command line hidden, as Velmora starts it,
// its text on the given handle; the process, or null.
HANDLE StartHidden(const std::wstring& converter, std::wstring commandLine, HANDLE log);

// The same with Velmora's command line for the input and output, and the
// converter's global options given (such as "-benchmark") before it.
HANDLE StartConverter(const std::wstring& converter, const std::wstring& input,
                      const std::wstring& output, HANDLE log, const std::wstring& options = {});

// The same, waited for, its text into the log file (overwritten).
void RunPlain(const std::wstring& converter, const std::wstring& input, const std::wstring& output,
              const std::wstring& logFile);

// Runs the converter's command line for each input, one after the other,
// making the MP3 Velmora makes of it: each converter started hidden, as
// Velmora starts it, its text into the log file (overwritten each time), and
// waited for. Returns the milliseconds that took.
double RunConversions(const std::wstring& converter, const std::vector<std::wstring>& inputs,
                      const std::wstring& logFile);

// The same, keeping up to `running` converters going at once from a queue, as
// a program written for the purpose would: each ended one is noticed at once
// and the next input started. Each slot's text goes into a log file of its
// own in logFolder (queue-<slot>.txt, each converter of a slot after the
// other). Returns the milliseconds that took; peakBytes is the largest peak
// working set of any converter. options: as for StartConverter.
double RunQueue(const std::wstring& converter, const std::vector<std::wstring>& inputs,
                size_t running, const std::wstring& logFolder, size_t* peakBytes,
                const std::wstring& options = {});
