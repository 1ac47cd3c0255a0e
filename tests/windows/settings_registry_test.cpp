// The settings in the registry (under Wine in the Windows build): REG_DWORD
// values under HKEY_CURRENT_USER\Software\<folder>, only changed entries
// written, FSAALevel read and never written, names in any case.
#include <candles/framework/application.h>
#include <candles/framework/settings_store.h>
#include <candles/framework/shell.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

using namespace candles;

namespace {

struct Value {
    DWORD type;
    std::string data;
};

// Each test has a key of its own: ctest runs them side by side in one prefix.
std::string folder;
std::string key;

class SettingsRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::string("CandlesTest") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        key = "Software\\" + folder;
        setApplicationName("settings_registry_test", folder.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        settings.clear();
    }
    void TearDown() override {
        RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        settings.clear();
    }

    static void put(const char *name, DWORD type, const void *data, DWORD size) {
        HKEY handle;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &handle, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(handle, name, 0, type, static_cast<const BYTE *>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(handle);
    }
    static void putDword(const char *name, int32_t value) {
        DWORD v = DWORD(uint32_t(value));
        put(name, REG_DWORD, &v, sizeof v);
    }

    // Every value of the key, by its name as stored.
    static std::map<std::string, Value> values() {
        std::map<std::string, Value> out;
        HKEY handle;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return out;
        for (DWORD i = 0;; i++) {
            char name[256], data[256];
            DWORD nameLength = sizeof name, size = sizeof data, type;
            if (RegEnumValueA(handle, i, name, &nameLength, nullptr, &type,
                              reinterpret_cast<BYTE *>(data), &size) != ERROR_SUCCESS)
                break;
            out[name] = Value{type, std::string(data, size)};
        }
        RegCloseKey(handle);
        return out;
    }
    static int32_t dword(const Value &v) {
        int32_t x = 0;
        if (v.type == REG_DWORD && v.data.size() == 4)
            std::memcpy(&x, v.data.data(), 4);
        return x;
    }
};

TEST_F(SettingsRegistry, AFirstRunWritesTheElevenSettingsAndASecondWritesNothing) {
    EXPECT_FALSE(settings.loadFromRegistry()); // no key yet
    loadSettings();
    EXPECT_EQ(fsaaLevel, 4);
    saveSettings();
    std::map<std::string, Value> v = values();
    EXPECT_EQ(v.size(), 11u);
    for (const char *name :
         {"MouseSpeed", "InvertMouse", "ShowFPS", "WindowedLeft", "WindowedRight", "WindowedTop",
          "WindowedBottom", "Fullscreen", "Width", "Height", "RefreshRate"}) {
        ASSERT_TRUE(v.count(name)) << name;
        EXPECT_EQ(v[name].type, DWORD(REG_DWORD)) << name;
    }
    EXPECT_FALSE(v.count("FSAALevel"));
    EXPECT_EQ(dword(v["WindowedRight"]), 800);
    EXPECT_EQ(dword(v["Width"]), 1024);

    // Unchanged: a value put there meanwhile stays as it is.
    settings.clear();
    loadSettings();
    putDword("Width", 640);
    saveSettings();
    EXPECT_EQ(dword(values()["Width"]), 640);
}

TEST_F(SettingsRegistry, ValuesAsTheyAreStored) {
    putDword("width", 1280);         // another spelling
    put("Height", REG_SZ, "600", 4); // not a DWORD: ignored, then replaced
    putDword("InvertMouse", 7);      // true, written back as 1
    putDword("WindowedLeft", -1280); // a monitor left of the primary one
    putDword("FSAALevel", 0);        // honoured, never written
    vsync = false;
    EXPECT_TRUE(settings.loadFromRegistry());
    settings.clear();
    loadSettings();
    EXPECT_EQ(fullscreenWidth, 1280);
    EXPECT_EQ(fullscreenHeight, 768);
    EXPECT_TRUE(invertMouse);
    EXPECT_EQ(windowedLeft, -1280);
    EXPECT_EQ(fsaaLevel, 0);
    fullscreenWidth = 1600;
    vsync = true;
    saveSettings();
    std::map<std::string, Value> v = values();
    EXPECT_EQ(dword(v["width"]), 1600);
    EXPECT_FALSE(v.count("Width"));
    EXPECT_EQ(v["Height"].type, DWORD(REG_DWORD));
    EXPECT_EQ(dword(v["Height"]), 768);
    EXPECT_EQ(dword(v["InvertMouse"]), 1);
    EXPECT_EQ(dword(v["WindowedLeft"]), -1280);
    EXPECT_EQ(dword(v["FSAALevel"]), 0);
    EXPECT_EQ(dword(v["VSync"]), 1);
    EXPECT_EQ(settings.location(), "registry key \"HKEY_CURRENT_USER\\" + key + "\"");
    vsync = false;
}

// A value out of its range is named by key and value, and the default is
// written over it; FSAALevel is never written, so its warning comes back.
TEST_F(SettingsRegistry, ValuesOutOfRangeAreNamedByKeyAndValue) {
    putDword("MouseSpeed", -5);
    putDword("FSAALevel", -3);
    testing::internal::CaptureStderr();
    settings.clear();
    loadSettings();
    std::string where = "settings_registry_test: warning: the registry key \"HKEY_CURRENT_USER\\" +
                        key + "\", value ";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              where + "MouseSpeed=-5 is out of range (0 to 100); using MouseSpeed=5, the default\n" +
                  where + "FSAALevel=-3 is not 0, 2, 4, 8 or 16; using FSAALevel=4, the default\n");
    EXPECT_EQ(mouseSpeed, 5);
    EXPECT_EQ(fsaaLevel, 4);
    saveSettings();
    std::map<std::string, Value> v = values();
    EXPECT_EQ(dword(v["MouseSpeed"]), 5);
    EXPECT_EQ(dword(v["FSAALevel"]), -3);
}

} // namespace
