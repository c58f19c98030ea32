#include "core/eventlog.h"
#include "core/hostanswer.h"
#include "core/persistence.h"
#include "document/vocabulary.h"
#include "host/fileio.h"
#include "style/styletokens.h"
#include "ui/application.h"
#include "ui/chrome.h"
#include "ui/instancelink.h"
#include "ui/mainwindow.h"
#include "ui/widgethostui.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#ifdef WENDRA_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

using namespace Qt::StringLiterals;

namespace {

bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// The window's lock goes with the window; a kill leaves it behind, and the next start finds its
// process gone and takes it over.
void releaseLock(wendra::Persistence &persistence, int timeoutMs)
{
    QEventLoop loop;
    bool released = false;
    persistence.releaseLock([&] {
        released = true;
        loop.quit();
    });
    if (released)
        return;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

const char kHelp[] =
    "Gebruik: wendra [QT-OPTIES] [BESTAND]\n"
    "\n"
    "Wendra: planning van bouwprojecten.\n"
    "\n"
    "Argumenten:\n"
    "  BESTAND                       een projectbestand (.wdproj) om te openen; van\n"
    "                                meer bestanden opent alleen het eerste\n"
    "\n"
    "Opties:\n"
    "  -h, --help                    deze hulptekst tonen\n"
    "  --help-all                    ook de opties van Qt tonen\n"
    "  --version                     de versie van Wendra tonen\n";

// `--help` and `--version` are answered before the window system is asked for, so that they
// work without a display; the exit status says whether the text reached standard output.
std::optional<int> answerInformationRequest(int argc, char *argv[])
{
    const char *text = nullptr;
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            text = kHelp;
        else if (std::strcmp(argv[i], "--version") == 0)
            text = "wendra " WENDRA_VERSION "\n";
        if (text)
            break;
    }
    if (!text)
        return std::nullopt;
    errno = 0;
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "wendra: standaarduitvoer: %s\n",
                     qPrintable(wendra::ioFailureReason(
                         std::error_code(errno != 0 ? errno : EIO, std::generic_category()))));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = answerInformationRequest(argc, argv))
        return *status;
#ifdef WENDRA_FONTCONFIG
    // Fontconfig reads its configuration and the cache of every installed font when the first
    // font is asked for: about a tenth of the start, on one core, before anything can be drawn.
    // Begun here on the other core, it is done while the application connects to the display.
    std::jthread fontConfiguration([] { FcInit(); });
#endif
    wendra::Application app(argc, argv);
#ifdef WENDRA_FONTCONFIG
    // The style asks for the interface font; Qt would otherwise read the configuration again.
    fontConfiguration.join();
#endif
    wendra::applyApplicationStyle(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Wendra: planning van bouwprojecten."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"bestand"_s, u"Een projectbestand (.wdproj) om te openen."_s,
                                 u"[bestand]"_s);
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    std::optional<QString> startFile;
    if (!files.isEmpty())
        startFile = QFileInfo(files.constFirst()).absoluteFilePath();

    wendra::EventLog &log = wendra::EventLog::instance();
    wendra::AppState state(log);
    wendra::MainWindow window;
    wendra::WidgetHostUi ui(window);
    wendra::Persistence persistence(state, ui);
    wendra::Chrome chrome(state, window, persistence, ui, log);
    window.setCloseGuard([&persistence](std::function<void(bool)> answer) {
        persistence.handleCloseRequest(std::move(answer));
    });
    // A later start for the file this window has open brings this window to the front.
    const wendra::InstanceServer instance([&state, &window](const QString &path) {
        if (!state.document().filePath() || !sameFile(*state.document().filePath(), path))
            return false;
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
        wendra::logEvent(u"shown-again"_s, {{u"path"_s, path}});
        return true;
    });
    persistence.setHandOver(
        [&window](const QString &path, qint64 pid, wendra::Persistence::Done done) {
            wendra::handOverToInstance(pid, path, &window, std::move(done));
        });

    // The window appears once its first document is loaded (or start-up failed).
    // A file manager may hand over several files; one window holds one project, so the others
    // are named as not opened.
    const auto boot = [&persistence, &chrome, &ui, startFile, several = files.size() > 1] {
        persistence.bootApplication(
            startFile, [&chrome] { chrome.setupChrome(); },
            [&ui, several] {
                if (several)
                    ui.showToast(wendra::msg(wendra::MessageKey::oneProjectAtATime));
            });
    };
    if (startFile) {
        // A file another window of this user has open goes to that window: this start ends.
        const QString path = *startFile;
        wendra::whenAnswered(
            wendra::hostFiles().inspectLock(path, persistence.lockOwner()), &window,
            [&window, path, boot](const wendra::LockClaim &claim) {
                if (claim.result != wendra::LockClaim::Result::RunningHere) {
                    boot();
                    return;
                }
                wendra::handOverToInstance(
                    claim.holder.pid, path, &window,
                    [path, pid = claim.holder.pid, boot](bool shown) {
                        if (!shown) {
                            boot();
                            return;
                        }
                        wendra::logEvent(u"handed-over"_s, {{u"path"_s, path}, {u"pid"_s, pid}});
                        QCoreApplication::exit(0);
                    });
            });
    } else {
        boot();
    }

    const int status = QApplication::exec();
    releaseLock(persistence, 3000);
    wendra::Application::finishLogAppends(log, 3000);
    return status;
}
