// Whether the display server the toolkit will use can be reached, found out
// before the toolkit tries and aborts.
#pragma once

// True also for platforms that need no display server (offscreen, say).
bool DisplayReachable();
