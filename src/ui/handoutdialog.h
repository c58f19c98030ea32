#pragma once

#include <QString>

class QObject;

namespace wendra {

class HostUi;
class ModalDialog;
struct ProjectDocument;

// "Planning per betrokkene": one party's handout, or each party's, for some weeks or the whole
// project, as one PDF with a section per party, or a PDF, a CSV table or a calendar file per
// party, saved where the user chooses. `partyId` is chosen first when given.
void openHandoutDialog(const ProjectDocument &document, ModalDialog &modal, HostUi &ui,
                       QObject *context, const QString &partyId = {});

} // namespace wendra
