// The settings kept in the registry: one REG_DWORD per setting directly
// under HKEY_CURRENT_USER\Software\<folder>. A standard user cannot write the
// local-machine hive, so the settings live in the user's own.
#include <candles/framework/settings_store.h>

#include <candles/core/string.h>
#include <candles/framework/shell.h>

#include <windows.h>

#include <cstring>

namespace candles {

namespace {

std::string keyName() { return std::string("Software\\") + settingsFolderName(); }

} // namespace

bool SettingsStore::loadFromRegistry() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    for (DWORD index = 0;; index++) {
        char name[256];
        DWORD nameLength = sizeof(name);
        DWORD type = 0;
        LONG status =
            RegEnumValueA(key, index, name, &nameLength, nullptr, &type, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS || type != REG_DWORD)
            continue;
        // A REG_DWORD of another size than 4 bytes is refused here, not read short.
        DWORD data = 0, size = sizeof(data);
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(&data), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof(data))
            continue;
        entries.add(SettingEntry{copyString(name, nameLength), int32_t(data), false, -1, false});
    }
    RegCloseKey(key);
    return true;
}

bool SettingsStore::saveToRegistry() {
    HKEY key = nullptr;
    bool ok = true;
    for (unsigned i = 0; i < entries.count; i++) {
        const SettingEntry &e = entries[i];
        if (!e.changed)
            continue;
        if (!key) {
            char keyClass[] = "REG_SZ";
            if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName().c_str(), 0, keyClass,
                                REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                                nullptr) != ERROR_SUCCESS)
                return false;
        }
        DWORD data = DWORD(uint32_t(e.value));
        if (RegSetValueExA(key, e.name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&data),
                           sizeof(data)) != ERROR_SUCCESS)
            ok = false;
    }
    if (key)
        RegCloseKey(key);
    return ok;
}

std::string SettingsStore::location() const {
    return "registry key \"HKEY_CURRENT_USER\\" + keyName() + "\"";
}

} // namespace candles
