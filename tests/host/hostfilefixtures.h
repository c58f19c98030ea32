#pragma once

// Small file and command helpers shared by the host's tests.

#include "host/hostbridge.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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

// A temporary folder that is the current folder and holds the app-data folder for one test
// case: setUp() in init(), tearDown() in cleanup().
class TemporaryAppData
{
public:
    void setUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("WENDRA_APPDATA", appData().toUtf8());
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
    }
    void tearDown()
    {
        QDir::setCurrent(m_oldCurrent);
        qunsetenv("WENDRA_APPDATA");
        m_dir.reset();
    }
    QString root() const { return m_dir->path(); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString appData() const { return path(u"data/nl.wendra.planner"_s); }
    QString logPath() const { return appData() + u"/wendra.log"_s; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
};

} // namespace wendra
