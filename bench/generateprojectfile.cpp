// Writes a generated project of N tasks as a project file, for measuring the real app from the
// outside (scripts/bench-open.sh):  generate-project-file N FILE.wdproj
#include "projectgenerator.h"

#include "document/projectfile.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    bool ok = false;
    const int taskCount = argc == 3 ? QString::fromLocal8Bit(argv[1]).toInt(&ok) : 0;
    if (!ok || taskCount < 1) {
        std::fputs("usage: generate-project-file N FILE.wdproj\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray text = wendra::serializeProject(wendra::generateProject(taskCount)).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
        !file.flush()) {
        std::fprintf(stderr, "generate-project-file: %s: %s\n", argv[2],
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
