#include "platform/display_server.h"

// Windows always has its one display server.
QString choose_display_server(const QString &, const QString &) {
    return {};
}
