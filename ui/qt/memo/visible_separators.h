#pragma once
// How the text area draws a U+2028 (line separator) or U+2029 (paragraph
// separator) that the document's bytes hold.
//
// The document's only line break is CR LF; the store splits paragraphs
// there, and every layout holds one paragraph or a piece of one. A separator
// is therefore an ordinary character of the text: it is kept, copied, read
// to a screen reader and saved as itself. Given to QTextLayout as it is, it
// would force a line break inside the layout, which the document does not
// have, and show nothing. So the layout gets a visible stand-in of the same
// length in UTF-16 units (one), the marks Qt itself draws for these
// characters: U+21B5 for the line separator, the pilcrow U+00B6 for the
// paragraph separator. Positions in the layout stay those of the text, so
// the caret steps over either one in a single step.

#include <QString>

// `text` with each separator replaced by its stand-in.
inline QString WithVisibleSeparators(QString text)
{
    for (QChar& c : text) {
        if (c == QChar::LineSeparator)
            c = QChar(0x21B5);
        else if (c == QChar::ParagraphSeparator)
            c = QChar(0x00B6);
    }
    return text;
}
