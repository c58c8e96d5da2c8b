/*
 * Reports a broken X connection; false off X11, where no connection exists.
 */
#include "platform/WindowSystem.h"
#include "platform/X11.h"

bool DisplayConnectionLost() {
    xcb_connection_t* c = X11Connection();
    return c && xcb_connection_has_error(c);
}
