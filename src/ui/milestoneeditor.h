#pragma once

#include <QString>

namespace wendra {

class AppState;
class ModalDialog;

// The editor of one milestone, or of a new one when `milestoneId` is empty. Does not open for an
// id that names no milestone.
void openMilestoneEditor(AppState &state, ModalDialog &modal, const QString &milestoneId = {});

} // namespace wendra
