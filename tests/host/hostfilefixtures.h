#pragma once

// Small file and command helpers shared by the host's tests.

#include "host/hostbridge.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace wendra {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline HostResult readText(const QString &path)
{
    return runHostCommand(u"read_text_file"_s, {{u"path"_s, path}});
}

inline HostResult writeText(const QString &path, const QString &contents)
{
    return runHostCommand(u"write_text_file"_s, {{u"path"_s, path}, {u"contents"_s, contents}});
}

} // namespace wendra
