#pragma once

// SIGINT, SIGTERM and SIGHUP end the launcher as Quit does: each writes a byte to `wake`,
// which the event loop watches. The first also sets off a backstop that ends the process
// (status 0) 0.9 s later, should the orderly end not have come by then: a GUI thread held up
// (a write that waits for another program's lock, a long drop) cannot keep it running. What
// is stored stays whole: every change is one transaction of the database engine.
void EndOnSignals(int wake);
