#pragma once

#include "importresult.h"

#include <QByteArrayView>
#include <QString>

namespace wendra {

// A plan of another program as a new document: the XML exchange format when the text begins
// with markup, else a table. A plan without a name of its own takes the file's base name.
ImportResult importPlan(QByteArrayView bytes, const QString &fileName);

// Whether the file is one importPlan reads rather than a Wendra project, by its extension.
bool isImportedPlan(const QString &fileName);

} // namespace wendra
