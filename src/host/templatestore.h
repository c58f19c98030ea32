#pragma once

#include "host/fileio.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// The user's own templates: project files in the folder "sjablonen" of the app-data folder,
// one per template, named after it. Every path is made here from a template's name, so no
// name can lead outside that folder.

inline constexpr char16_t kTemplatesFolderName[] = u"sjablonen";

// The template's file name: the name without the characters file systems refuse, control
// characters and leading dots, white-space runs as one space, trimmed and cut to 80
// characters, with ".wdproj". Empty when nothing of the name is left.
QString templateFileName(const QString &name);

struct UserTemplate
{
    QString name; // the file name without ".wdproj"
    QString path;
    friend bool operator==(const UserTemplate &, const UserTemplate &) = default;
};

struct TemplateList
{
    bool ok = false;
    QList<UserTemplate> templates; // by name, as Dutch sorts them
    QString error;
};

// The templates in the folder; none (and ok) when the folder is not there yet.
TemplateList listUserTemplates();

// Writes the template of that name, in place of one of the same name.
std::optional<IoFailure> writeUserTemplate(const QString &name, const QByteArray &contents);

// Removes the template of that name; the failure text when it could not be removed.
std::optional<QString> removeUserTemplate(const QString &name);

} // namespace wendra
