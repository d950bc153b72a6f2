#include <QDir>

#include "platform/runtime_folder.h"

// The temporary folder of a Windows user lies in the user's own profile.
QString runtime_folder() {
    return QDir::tempPath();
}
