#pragma once

namespace wendra {

class ModalDialog;
class Persistence;

// "Eerdere versies": the kept versions of the current project file with their date, time and
// task count; one opens as an unsaved copy to compare, or replaces the current document as
// one undo step.
void openVersionsDialog(ModalDialog &modal, Persistence &persistence);

} // namespace wendra
