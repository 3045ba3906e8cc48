/* CommandLineToArgvW for the converter, linked into ffmpeg.exe in place of
 * shell32.dll's.
 *
 * FFmpeg's command-line program calls CommandLineToArgvW once, on
 * GetCommandLineW(), to read its arguments in UTF-16, so that file names
 * outside the ANSI code page reach it whole. Importing it from shell32.dll
 * loads user32.dll and gdi32.dll with it at every start of the converter,
 * which under Wine costs each start about 45 ms and 40 ms of processor time:
 * about a third of what a one-second WMA costs to convert. This function gives
 * the same arguments without them: the C runtime's own reading of the same
 * command line (msvcrt.dll's __wgetmainargs, no wildcards expanded), copied
 * into one LocalAlloc block, pointers first and NULL after the last, as
 * CommandLineToArgvW returns it (the caller frees it with LocalFree).
 *
 * Only the process's own command line can be read this way, the only one
 * FFmpeg passes; any other fails with ERROR_INVALID_PARAMETER.
 *
 * Part of Velmora, under its MIT licence (LICENSE in Velmora's source). */

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string.h>
#include <wchar.h>

/* The last argument of __wgetmainargs, as msvcrt.dll takes it. */
typedef struct {
    int newMode;
} RuntimeStartupInfo;

__declspec(dllimport) int __cdecl __wgetmainargs(int* count, wchar_t*** arguments,
                                                 wchar_t*** environment, int expandWildcards,
                                                 RuntimeStartupInfo* startupInfo);

LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR commandLine, int* count);

LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR commandLine, int* count) {
    int argumentCount = 0;
    wchar_t **arguments = NULL, **environment = NULL;
    RuntimeStartupInfo startupInfo = {0};
    if (count == NULL || commandLine == NULL || wcscmp(commandLine, GetCommandLineW()) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    if (__wgetmainargs(&argumentCount, &arguments, &environment, 0, &startupInfo) < 0 ||
        argumentCount <= 0 || arguments == NULL) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    size_t size = (size_t)(argumentCount + 1) * sizeof(LPWSTR);
    for (int i = 0; i < argumentCount; ++i) size += (wcslen(arguments[i]) + 1) * sizeof(wchar_t);
    LPWSTR* block = (LPWSTR*)LocalAlloc(LMEM_FIXED, size);
    if (block == NULL) return NULL;
    wchar_t* text = (wchar_t*)(block + argumentCount + 1);
    for (int i = 0; i < argumentCount; ++i) {
        const size_t length = wcslen(arguments[i]) + 1;
        memcpy(text, arguments[i], length * sizeof(wchar_t));
        block[i] = text;
        text += length;
    }
    block[argumentCount] = NULL;
    *count = argumentCount;
    return block;
}

/* FFmpeg's code calls the function through its import pointer, as
 * shellapi.h declares it; this pointer stands in for shell32.dll's, so that
 * nothing is taken from shell32.dll's import library. */
LPWSTR*(WINAPI* const commandLineToArgvImport)(LPCWSTR, int*)__asm__(
    "__imp__CommandLineToArgvW@8") = CommandLineToArgvW;
