#pragma once

// The main window's stored layout, made at 96 pixels per inch.

#include <windows.h>

#include "layout.h"

inline constexpr FormLayout kForm1Layout = {
    L"Velmora",
    {480, 319, 336, 83},
    COLOR_BTNFACE,
    L"MS Sans Serif",
    -11,  // 8 points at 96 pixels per inch
    HANGUL_CHARSET,
    {L"Malgun Gothic", L"Gulim", L"Dotum"},
    96,
    FormBorderStyle::Single,  // the button and the bar keep their places
};

// Created in this order, which is also the tab order.
inline constexpr Bounds kButton1Bounds = {237, 12, 75, 25};
inline constexpr wchar_t kButton1Caption[] = L"열 기";

inline constexpr Bounds kProgressBar1Bounds = {16, 12, 217, 25};
inline constexpr bool kProgressBar1Smooth = true;

inline constexpr wchar_t kOpenDialog1DefaultExt[] = L"wma";
inline constexpr wchar_t kOpenDialog1Filter[] = L"wma|*.wma";
