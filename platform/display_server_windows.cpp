#include "platform/display_server.h"

// Windows always has its one display server.
namespace display_server {

QString choose(const QString &, const QString &) {
    return {};
}

}  // namespace display_server
