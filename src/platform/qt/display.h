// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Opening the display the toolkit chooses, and what the desktop leaves for
// the window on it.
#pragma once

#include "platform/scaling.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class QApplication;

// Creates the toolkit's application object on the display it chooses, in its
// own order of platforms. Where it can use none, or the server it connects to
// never answers, says so in one sentence on standard error and ends the
// process with status 1.
std::unique_ptr<QApplication> OpenDisplay(int& ArgumentCount, char** Arguments);

// Whether the toolkit runs on a Wayland compositor.
bool OnWayland();

// What the window manager of an X11 display adds around a window, and nothing
// where no manager runs or it does not say in time.
TFrameExtents X11FrameExtents();

// What an X11 server shows where the window's size is larger than what the
// toolkit draws: at a fractional factor a window manager may round the size
// up to its own steps. RGB as 0xRRGGBB; nothing on other platforms.
void SetX11Background(unsigned long long WindowId, unsigned Rgb);

// Gives an X11 window its icon as it carries it (_NET_WM_ICON), Count 32-bit
// values in the program's byte order, at any alignment, where one request
// holds them; nothing on other platforms.
void SetX11WindowIcon(unsigned long long WindowId, const void* Values, std::size_t Count);

// Asks an X11 window manager to take its fullscreen and maximised states off
// the window, as the desktop's conventions let a client ask; nothing on other
// platforms. The toolkit's own request is not always sent: it may hold the
// window to be in its normal state already, where the manager changed it.
void X11LeaveFullscreenAndMaximised(unsigned long long WindowId);
