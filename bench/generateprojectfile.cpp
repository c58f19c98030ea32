// Writes a generated project of N tasks as a project file, for measuring the real app from the
// outside (scripts/bench-open.sh):  generate-project-file N FILE.wdproj [CLOSURES]
// With CLOSURES the project has a calendar with that many closures.
#include "projectgenerator.h"

#include "document/projectfile.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    bool ok = false;
    const int taskCount = argc == 3 || argc == 4 ? QString::fromLocal8Bit(argv[1]).toInt(&ok) : 0;
    bool closuresOk = true;
    const int closureCount = argc == 4 ? QString::fromLocal8Bit(argv[3]).toInt(&closuresOk) : -1;
    if (!ok || taskCount < 1 || !closuresOk || (argc == 4 && closureCount < 0)) {
        std::fputs("usage: generate-project-file N FILE.wdproj [CLOSURES]\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    const wendra::ProjectDocument document =
        closureCount < 0 ? wendra::generateProject(taskCount)
                         : wendra::generateProjectWithCalendar(taskCount, closureCount);
    const QByteArray text = wendra::serializeProject(document).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
        !file.flush()) {
        std::fprintf(stderr, "generate-project-file: %s: %s\n", argv[2],
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
