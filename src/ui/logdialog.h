#pragma once

#include <QString>

#include <functional>

namespace wendra {

class EventLog;
class ModalDialog;

// The log window: the log text (the file's, else this run's lines), newest lines in view,
// "Kopiëren" to the clipboard and "Sluiten". It closes only through "Sluiten".
void openLogDialog(ModalDialog &modal, const EventLog &log,
                   const std::function<void(const QString &)> &showToast);

} // namespace wendra
