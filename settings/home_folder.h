#pragma once

#include <QString>

// The home folder of the account the program runs as. Where HOME is unset or empty (a service,
// a job started with a bare environment), a POSIX system's user database names it: Qt would
// answer the root of the file system, which only root may write to.
QString home_folder();
