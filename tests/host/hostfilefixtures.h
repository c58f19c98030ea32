#pragma once

// Small file and command helpers shared by the host's tests.

#include "host/hostbridge.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>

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
    return runHostCommand(QStringLiteral("read_text_file"), {{QStringLiteral("path"), path}});
}

inline HostResult writeText(const QString &path, const QString &contents)
{
    return runHostCommand(QStringLiteral("write_text_file"),
                          {{QStringLiteral("path"), path}, {QStringLiteral("contents"), contents}});
}

} // namespace wendra
