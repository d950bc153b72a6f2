#pragma once

// Pushes what was written to an open file out to the disk and says whether the disk took it.
// `handle` is the file's C runtime descriptor, as QFileDevice::handle() gives it.
bool sync_to_disk(int handle);
