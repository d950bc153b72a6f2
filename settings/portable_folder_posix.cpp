#include "settings/portable_folder.h"

QString portable_root() {
    return {};
}
