#pragma once

// The report window's stored layout, made at 96 pixels per inch: the
// program's font, margins and buttons as the system's own dialogs space them.

#include <windows.h>

#include "layout.h"

// The font and scale; bounds.width and bounds.height are the least client
// area the window can be sized to.
inline constexpr FormLayout kReportWindowLayout =
    ProgramWindowLayout(L"", {0, 0, 400, 220}, FormBorderStyle::Sizeable);

inline constexpr int kReportMargin = 11;
inline constexpr int kReportIconGap = 10;     // between the icon and the summary
inline constexpr int kReportSectionGap = 10;  // above the label, above the buttons
inline constexpr int kReportLabelGap = 3;     // between the label and its text box
inline constexpr int kReportButtonGap = 6;
inline constexpr int kReportButtonWidth = 75;  // at least; wider when the caption needs it
inline constexpr int kReportButtonHeight = 23;
inline constexpr int kReportButtonPadding = 16;  // the caption's room inside a button
// The text box's first size: room for its longest line and all its lines,
// within these shares of the screen's work area.
inline constexpr int kReportMaxWidthPercent = 80;
inline constexpr int kReportMaxHeightPercent = 70;

inline constexpr wchar_t kReportTextLabel[] = L"자세한 내용(&D):";
inline constexpr wchar_t kReportCopyCaption[] = L"복사";
inline constexpr wchar_t kReportSaveCaption[] = L"저장…";
inline constexpr wchar_t kReportCloseCaption[] = L"닫기";
inline constexpr wchar_t kReportFileFilter[] = L"텍스트 문서 (*.txt)|*.txt|모든 파일 (*.*)|*.*";
inline constexpr wchar_t kReportFileExt[] = L"txt";
