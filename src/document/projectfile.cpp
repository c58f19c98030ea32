#include "projectfile.h"

#include <QUuid>

namespace wendra {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace wendra
