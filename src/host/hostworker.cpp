#include "host/hostworker.h"

#include <exception>

namespace wendra {

namespace {

class HostWorker : public QThreadPool
{
public:
    HostWorker()
    {
        setMaxThreadCount(1);
        setExpiryTimeout(-1);
    }
};

} // namespace

QThreadPool &hostWorker()
{
    static HostWorker worker;
    return worker;
}

HostResult runGuarded(const QString &command, const std::function<HostResult()> &run)
{
    try {
        return run();
    } catch (const std::exception &error) {
        return HostResult::failure(QStringLiteral("Hostopdracht '%1' is mislukt: %2")
                                       .arg(command, QString::fromLocal8Bit(error.what())));
    }
}

} // namespace wendra
