#pragma once

// For the X11 files of this folder only (X11*.cpp): nothing else speaks X11.

#include <xcb/xcb.h>

// Qt's connection to the X server; null on other platforms.
xcb_connection_t* X11Connection();
