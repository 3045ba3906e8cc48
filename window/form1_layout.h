#pragma once

// The main window's stored layout, made at 96 pixels per inch.

#include <windows.h>

#include "layout.h"

// The button and the bar keep their places: a fixed frame.
inline constexpr FormLayout kForm1Layout =
    ProgramWindowLayout(L"Velmora", {480, 319, 336, 83}, FormBorderStyle::Single);

// Created in this order, which is also the tab order.
inline constexpr Bounds kButton1Bounds = {237, 12, 75, 25};
inline constexpr wchar_t kButton1Caption[] = L"열 기";

inline constexpr Bounds kProgressBar1Bounds = {16, 12, 217, 25};
inline constexpr bool kProgressBar1Smooth = true;

inline constexpr wchar_t kOpenDialog1DefaultExt[] = L"wma";
inline constexpr wchar_t kOpenDialog1Filter[] = L"wma|*.wma";
