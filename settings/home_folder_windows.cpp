#include <QDir>

#include "settings/home_folder.h"

// Qt asks Windows for the account's profile folder, whatever the environment holds.
QString home_folder() {
    return QDir::homePath();
}
