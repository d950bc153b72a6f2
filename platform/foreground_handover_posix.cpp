/*
 * Ignores the process id, so callers need no check of the platform.
 */
#include "platform/foreground_handover.h"

void allow_foreground_handover(std::int64_t) {
}
