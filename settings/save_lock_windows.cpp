#include <windows.h>

#include <QCryptographicHash>
#include <QFileInfo>

#include "settings/save_lock.h"

// A folder cannot be locked on Windows, so the lock is a named mutex of the user's session, named
// after the folder's canonical path in lower case (NTFS compares names case aside). Windows gives
// it to the next waiter when a copy that holds it ends.
SaveLock::SaveLock(const QString &folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath().toLower();
    if (canonical.isEmpty()) {
        return;
    }
    const QString name =
        QStringLiteral("Local\\daygild-save-") +
        QString::fromLatin1(
            QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex());
    const HANDLE mutex =
        CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(name.utf16()));
    if (mutex == nullptr) {
        return;
    }
    _handle = reinterpret_cast<std::intptr_t>(mutex);
    const DWORD waited = WaitForSingleObject(mutex, SAVE_LOCK_WAIT_MS);
    _held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

SaveLock::~SaveLock() {
    if (_handle == -1) {
        return;
    }
    const auto mutex = reinterpret_cast<HANDLE>(_handle);
    if (_held) {
        ReleaseMutex(mutex);
    }
    CloseHandle(mutex);
}
