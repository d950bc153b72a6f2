#include "platform/display_server.h"

// Windows always has its one display server.
namespace display_server {

bool missing() {
    return false;
}

void prefer_xwayland() {
}

}  // namespace display_server
