#include "core/eventlog.h"
#include "core/persistence.h"
#include "style/styletokens.h"
#include "ui/application.h"
#include "ui/chrome.h"
#include "ui/mainwindow.h"
#include "ui/widgethostui.h"

#include <QCommandLineParser>
#include <QFileInfo>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    wendra::Application app(argc, argv);
    wendra::applyApplicationStyle(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Wendra: planning van bouwprojecten."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"bestand"_s, u"Een projectbestand (.wdproj) om te openen."_s,
                                 u"[bestand]"_s);
    parser.process(app);
    std::optional<QString> startFile;
    if (!parser.positionalArguments().isEmpty())
        startFile = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();

    wendra::EventLog &log = wendra::EventLog::instance();
    wendra::AppState state(log);
    wendra::MainWindow window;
    wendra::WidgetHostUi ui(window);
    wendra::Persistence persistence(state, ui);
    wendra::Chrome chrome(state, window, persistence, ui, log);
    window.setCloseGuard([&persistence](std::function<void(bool)> answer) {
        persistence.handleCloseRequest(std::move(answer));
    });
    // The window appears once its first document is loaded (or start-up failed).
    persistence.bootApplication(startFile, [&chrome] { chrome.setupChrome(); });

    const int status = QApplication::exec();
    wendra::Application::finishLogAppends(log, 3000);
    return status;
}
