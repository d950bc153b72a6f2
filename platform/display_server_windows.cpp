#include "platform/display_server.h"

// Windows always has its one display server.
namespace display_server {

QString choose() {
    return {};
}

}  // namespace display_server
