#pragma once
// SelectedTextMimeData: a selection of the text area on the clipboard, the
// primary selection or in a drag, as the bytes it was when copied. It is
// converted only when someone asks for the text: a copy of 100 MB is as
// quick as one of a word, and only a paste pays for the conversion.

#include "engine/text_store.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <cstddef>

class SelectedTextMimeData : public QMimeData {
public:
    // The only format: plain text.
    static QString Format() { return QStringLiteral("text/plain"); }

    // Takes [from, to) of `store`.
    SelectedTextMimeData(const TextStore& store, std::size_t from, std::size_t to);

    QStringList formats() const override { return {Format()}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == Format(); }

    const CodePage& Code() const { return codePage_; }
    // The selected bytes as the store held them (CR LF breaks, no NUL).
    const TextSnapshot& Bytes() const { return bytes_; }
    // The text as the text area shows it, each CR LF as one '\n'.
    QString Text() const;
    // The text in UTF-8 with LF breaks, as another program takes it; Qt's
    // UTF-8 of Text(), whatever the code page.
    QByteArray Utf8() const;

protected:
    // Another program's request comes as bytes (Qt's X11 back end asks for
    // UTF8_STRING that way); Qt's own widgets ask for the text.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    const CodePage& codePage_;
    TextSnapshot bytes_;
};
