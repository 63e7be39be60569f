#pragma once
// A window's message hook: the one place where a wheel turn is a numbered message whose first parameter
// carries the signed delta in its upper 16 bits, the shape the viewer's wheel callback is written for.
#include <QtGlobal>
#include <functional>

// The mouse-wheel message and the answer that lets a message go on to the toolkit's own processing.
constexpr int WM_MOUSEWHEEL = 0x020A;
constexpr int hookContinue = 0;
using MessageHook = std::function<int(int window, int message, quint64 wParam, qint64 lParam)>;
