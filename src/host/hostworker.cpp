/*
 * Provides one pool thread that never expires, and a wrapper that turns a std::exception escaping
 * a command body into a failed HostResult naming the command.
 */
#include "host/hostworker.h"

#include <exception>

using namespace Qt::StringLiterals;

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
        return HostResult::failure(u"Hostopdracht '%1' is mislukt: %2"_s.arg(
            command, QString::fromLocal8Bit(error.what())));
    }
}

} // namespace wendra
