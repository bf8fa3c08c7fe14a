// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace lumigal::dialogs {

/// A path as the core holds it (the file system's bytes) from the way Qt holds it.
inline std::string toNative(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

/// A path of the core as Qt holds it.
inline QString fromNative(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

/// A text of the core (UTF-8: captions, font names) from the way Qt holds it.
inline std::string toCoreText(const QString& text)
{
    return text.toStdString();
}

/// A text of the core as Qt holds it.
inline QString fromCoreText(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace lumigal::dialogs
