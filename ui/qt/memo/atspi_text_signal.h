#pragma once
// The text-changed signal of the Linux accessibility bus (AT-SPI), sent
// for a change whose text is cut short.
//
// Qt's bridge derives the length it reports from the event's string, so a
// change of a hundred megabytes announced with its first 64 Ki units would
// be reported as 64 Ki units long, and a removal whose text is gone as no
// change at all. This sends the signal the bridge would send, on the
// bridge's own connection and object path, with the true length and the
// text that was kept. Listeners see no difference but the numbers.

#include <QString>

class QObject;

enum class AtSpiTextChange { Insert, Delete };

// Sends the signal for `object`'s accessible text: `length` units at
// `position`, `text` their start (possibly empty). False when the bridge
// has no connection to the accessibility bus (no assistive technology
// asked for it, another platform).
bool SendAtSpiTextChanged(QObject& object, AtSpiTextChange change, int position, int length, const QString& text);
