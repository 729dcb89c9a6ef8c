/*
 * Derives the application title from the executable's path, which it reads through /proc/self/exe.
 */
#include "app/qt/application_title.h"

#include <QString>

#include <climits>
#include <unistd.h>

std::string ApplicationTitleFromPath(const std::string& path)
{
    QString name = QString::fromStdString(path);
    // For example, /usr/bin/listok.bin becomes listok.bin and then, cut at its first dot, listok.
    // A path with no slash gives -1 here, so the whole name is kept.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return {};
    // The first character keeps its case; a character outside the basic
    // plane takes two code units.
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return (name.left(first) + name.mid(first).toLower()).toStdString();
}

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}
