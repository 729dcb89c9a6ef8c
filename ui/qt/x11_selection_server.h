#pragma once
// Another X11 program's request for a large text this program copied (to
// the clipboard or the primary selection) is answered here rather than by
// Qt. Qt sends text larger than one X request in increments (the INCR
// protocol) as large as the X server takes, 16 MiB with BIG-REQUESTS, and
// the reader then waits while each whole increment is copied into the
// server and out again: 32 MiB took 0.7 to 0.85 s to reach xclip that way,
// and 0.2 to 0.3 s in increments of 1 MiB. So a native event filter takes a
// request for UTF8_STRING of more than one increment before Qt sees it and
// answers it in increments of 1 MiB, each converted from the copied chunks
// as the reader asks for it: no whole copy of the text is made.
//
// Every other request (small texts, other targets, TARGETS, MULTIPLE,
// another program's data) is Qt's, as are other platforms than X11.

// Starts serving so on X11, once per process; later calls do nothing.
void ServeLargeSelectionsInIncrements();
