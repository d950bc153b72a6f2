#include "platform/local_clock.h"

std::tm local_calendar(std::time_t seconds) {
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}
