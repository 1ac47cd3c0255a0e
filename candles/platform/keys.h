// Windows virtual-key codes, the one key vocabulary of the shell, the
// interaction layer and the key bindings; the platform layer translates the
// window system's keys into these. Letters and digits are their upper-case
// ASCII codes ('A' .. 'Z', '0' .. '9').
//
// <windows.h> defines the same names as macros of the same values: they are
// set aside while the enumerators are declared, so the header may be
// included before or after it, and in a file that includes it VK_BACK is
// windows.h's macro, the same number.
#pragma once

#pragma push_macro("VK_BACK")
#pragma push_macro("VK_TAB")
#pragma push_macro("VK_RETURN")
#pragma push_macro("VK_SHIFT")
#pragma push_macro("VK_CONTROL")
#pragma push_macro("VK_MENU")
#pragma push_macro("VK_PAUSE")
#pragma push_macro("VK_CAPITAL")
#pragma push_macro("VK_ESCAPE")
#pragma push_macro("VK_SPACE")
#pragma push_macro("VK_PRIOR")
#pragma push_macro("VK_NEXT")
#pragma push_macro("VK_END")
#pragma push_macro("VK_HOME")
#pragma push_macro("VK_LEFT")
#pragma push_macro("VK_UP")
#pragma push_macro("VK_RIGHT")
#pragma push_macro("VK_DOWN")
#pragma push_macro("VK_SNAPSHOT")
#pragma push_macro("VK_INSERT")
#pragma push_macro("VK_DELETE")
#pragma push_macro("VK_0")
#pragma push_macro("VK_9")
#pragma push_macro("VK_A")
#pragma push_macro("VK_Z")
#pragma push_macro("VK_LWIN")
#pragma push_macro("VK_RWIN")
#pragma push_macro("VK_APPS")
#pragma push_macro("VK_NUMPAD0")
#pragma push_macro("VK_NUMPAD1")
#pragma push_macro("VK_NUMPAD2")
#pragma push_macro("VK_NUMPAD3")
#pragma push_macro("VK_NUMPAD4")
#pragma push_macro("VK_NUMPAD5")
#pragma push_macro("VK_NUMPAD6")
#pragma push_macro("VK_NUMPAD7")
#pragma push_macro("VK_NUMPAD8")
#pragma push_macro("VK_NUMPAD9")
#pragma push_macro("VK_MULTIPLY")
#pragma push_macro("VK_ADD")
#pragma push_macro("VK_SEPARATOR")
#pragma push_macro("VK_SUBTRACT")
#pragma push_macro("VK_DECIMAL")
#pragma push_macro("VK_DIVIDE")
#pragma push_macro("VK_F1")
#pragma push_macro("VK_F2")
#pragma push_macro("VK_F3")
#pragma push_macro("VK_F4")
#pragma push_macro("VK_F5")
#pragma push_macro("VK_F6")
#pragma push_macro("VK_F7")
#pragma push_macro("VK_F8")
#pragma push_macro("VK_F9")
#pragma push_macro("VK_F10")
#pragma push_macro("VK_F11")
#pragma push_macro("VK_F12")
#pragma push_macro("VK_NUMLOCK")
#pragma push_macro("VK_SCROLL")
#pragma push_macro("VK_OEM_1")
#pragma push_macro("VK_OEM_PLUS")
#pragma push_macro("VK_OEM_COMMA")
#pragma push_macro("VK_OEM_MINUS")
#pragma push_macro("VK_OEM_PERIOD")
#pragma push_macro("VK_OEM_2")
#pragma push_macro("VK_OEM_3")
#pragma push_macro("VK_OEM_4")
#pragma push_macro("VK_OEM_5")
#pragma push_macro("VK_OEM_6")
#pragma push_macro("VK_OEM_7")
#undef VK_BACK
#undef VK_TAB
#undef VK_RETURN
#undef VK_SHIFT
#undef VK_CONTROL
#undef VK_MENU
#undef VK_PAUSE
#undef VK_CAPITAL
#undef VK_ESCAPE
#undef VK_SPACE
#undef VK_PRIOR
#undef VK_NEXT
#undef VK_END
#undef VK_HOME
#undef VK_LEFT
#undef VK_UP
#undef VK_RIGHT
#undef VK_DOWN
#undef VK_SNAPSHOT
#undef VK_INSERT
#undef VK_DELETE
#undef VK_0
#undef VK_9
#undef VK_A
#undef VK_Z
#undef VK_LWIN
#undef VK_RWIN
#undef VK_APPS
#undef VK_NUMPAD0
#undef VK_NUMPAD1
#undef VK_NUMPAD2
#undef VK_NUMPAD3
#undef VK_NUMPAD4
#undef VK_NUMPAD5
#undef VK_NUMPAD6
#undef VK_NUMPAD7
#undef VK_NUMPAD8
#undef VK_NUMPAD9
#undef VK_MULTIPLY
#undef VK_ADD
#undef VK_SEPARATOR
#undef VK_SUBTRACT
#undef VK_DECIMAL
#undef VK_DIVIDE
#undef VK_F1
#undef VK_F2
#undef VK_F3
#undef VK_F4
#undef VK_F5
#undef VK_F6
#undef VK_F7
#undef VK_F8
#undef VK_F9
#undef VK_F10
#undef VK_F11
#undef VK_F12
#undef VK_NUMLOCK
#undef VK_SCROLL
#undef VK_OEM_1
#undef VK_OEM_PLUS
#undef VK_OEM_COMMA
#undef VK_OEM_MINUS
#undef VK_OEM_PERIOD
#undef VK_OEM_2
#undef VK_OEM_3
#undef VK_OEM_4
#undef VK_OEM_5
#undef VK_OEM_6
#undef VK_OEM_7

namespace candles {

// Gives the keys their numeric codes as plain unsigned constants, so a platform can put one in
// WindowEvent::key and a reader can compare it without a cast. The enumerators are unscoped and
// visible throughout the namespace. Macros ignore namespaces, so a name still defined here would
// be replaced by its number and the enum would not compile. The push, undef and pop lists around
// the enum prevent that, and a new enumerator that windows.h also defines has to be added to all
// three.
enum VirtualKey : unsigned {
    // Backspace, Tab, Return and Escape have key codes equal to their ASCII control characters (8,
    // 9, 13, 27). The SDL platform relies on this when it sends the same number again as
    // EVENT_CHAR.
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    // Shift, Control and Alt each have a single code here for both sides of the keyboard; the SDL
    // key table sends left and right to the same value.
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18, // Alt
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33, // Page Up
    VK_NEXT = 34,  // Page Down
    VK_END = 35,
    VK_HOME = 36,
    // From here on many codes coincide with printable characters: 37 is also '%' and 46 is also
    // '.'. A number in WindowEvent::key therefore has a meaning only together with the event type,
    // key or character.
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_SNAPSHOT = 44,
    VK_INSERT = 45,
    VK_DELETE = 46,
    // Only the ends of the digit run are named. The others follow by addition: the 5 key is VK_0 +
    // 5 = 53, which is '5'.
    VK_0 = 48,
    VK_9 = 57,
    // Letters work like the digits, with only the ends named: C is VK_A + 2 = 67, 'C'. Lower-case
    // characters are no letter codes, since 'a' is 97, the value of VK_NUMPAD1.
    VK_A = 65,
    VK_Z = 90,
    VK_LWIN = 91,
    VK_RWIN = 92,
    VK_APPS = 93,
    // Keypad digits are distinct from the main row: 5 is 101 here and 53 there. A binding meant
    // for both has to test both codes.
    VK_NUMPAD0 = 96,
    VK_NUMPAD1 = 97,
    VK_NUMPAD2 = 98,
    VK_NUMPAD3 = 99,
    VK_NUMPAD4 = 100,
    VK_NUMPAD5 = 101,
    VK_NUMPAD6 = 102,
    VK_NUMPAD7 = 103,
    VK_NUMPAD8 = 104,
    VK_NUMPAD9 = 105,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    // The SDL key table sends the keypad comma here and the keypad period to VK_DECIMAL.
    VK_SEPARATOR = 108,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    // The function keys are consecutive, so Fn is VK_F1 + n - 1; F5 gives 112 + 4 = 116.
    VK_F1 = 112,
    VK_F2 = 113,
    VK_F3 = 114,
    VK_F4 = 115,
    VK_F5 = 116,
    VK_F6 = 117,
    VK_F7 = 118,
    VK_F8 = 119,
    VK_F9 = 120,
    VK_F10 = 121,
    VK_F11 = 122,
    VK_F12 = 123,
    VK_NUMLOCK = 144,
    VK_SCROLL = 145,
    // The punctuation codes come in two runs, 186 to 192 and 219 to 222, so they cannot be walked
    // as one range.
    VK_OEM_1 = 186, // ;
    // Names a key, not the character typed: the SDL table sends the '=' key here, with or without
    // Shift. The keypad plus is VK_ADD.
    VK_OEM_PLUS = 187,
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,
    VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191, // /
    VK_OEM_3 = 192, // `
    VK_OEM_4 = 219, // [
    VK_OEM_5 = 220, // backslash
    VK_OEM_6 = 221, // ]
    VK_OEM_7 = 222, // '
};

} // namespace candles

#pragma pop_macro("VK_BACK")
#pragma pop_macro("VK_TAB")
#pragma pop_macro("VK_RETURN")
#pragma pop_macro("VK_SHIFT")
#pragma pop_macro("VK_CONTROL")
#pragma pop_macro("VK_MENU")
#pragma pop_macro("VK_PAUSE")
#pragma pop_macro("VK_CAPITAL")
#pragma pop_macro("VK_ESCAPE")
#pragma pop_macro("VK_SPACE")
#pragma pop_macro("VK_PRIOR")
#pragma pop_macro("VK_NEXT")
#pragma pop_macro("VK_END")
#pragma pop_macro("VK_HOME")
#pragma pop_macro("VK_LEFT")
#pragma pop_macro("VK_UP")
#pragma pop_macro("VK_RIGHT")
#pragma pop_macro("VK_DOWN")
#pragma pop_macro("VK_SNAPSHOT")
#pragma pop_macro("VK_INSERT")
#pragma pop_macro("VK_DELETE")
#pragma pop_macro("VK_0")
#pragma pop_macro("VK_9")
#pragma pop_macro("VK_A")
#pragma pop_macro("VK_Z")
#pragma pop_macro("VK_LWIN")
#pragma pop_macro("VK_RWIN")
#pragma pop_macro("VK_APPS")
#pragma pop_macro("VK_NUMPAD0")
#pragma pop_macro("VK_NUMPAD1")
#pragma pop_macro("VK_NUMPAD2")
#pragma pop_macro("VK_NUMPAD3")
#pragma pop_macro("VK_NUMPAD4")
#pragma pop_macro("VK_NUMPAD5")
#pragma pop_macro("VK_NUMPAD6")
#pragma pop_macro("VK_NUMPAD7")
#pragma pop_macro("VK_NUMPAD8")
#pragma pop_macro("VK_NUMPAD9")
#pragma pop_macro("VK_MULTIPLY")
#pragma pop_macro("VK_ADD")
#pragma pop_macro("VK_SEPARATOR")
#pragma pop_macro("VK_SUBTRACT")
#pragma pop_macro("VK_DECIMAL")
#pragma pop_macro("VK_DIVIDE")
#pragma pop_macro("VK_F1")
#pragma pop_macro("VK_F2")
#pragma pop_macro("VK_F3")
#pragma pop_macro("VK_F4")
#pragma pop_macro("VK_F5")
#pragma pop_macro("VK_F6")
#pragma pop_macro("VK_F7")
#pragma pop_macro("VK_F8")
#pragma pop_macro("VK_F9")
#pragma pop_macro("VK_F10")
#pragma pop_macro("VK_F11")
#pragma pop_macro("VK_F12")
#pragma pop_macro("VK_NUMLOCK")
#pragma pop_macro("VK_SCROLL")
#pragma pop_macro("VK_OEM_1")
#pragma pop_macro("VK_OEM_PLUS")
#pragma pop_macro("VK_OEM_COMMA")
#pragma pop_macro("VK_OEM_MINUS")
#pragma pop_macro("VK_OEM_PERIOD")
#pragma pop_macro("VK_OEM_2")
#pragma pop_macro("VK_OEM_3")
#pragma pop_macro("VK_OEM_4")
#pragma pop_macro("VK_OEM_5")
#pragma pop_macro("VK_OEM_6")
#pragma pop_macro("VK_OEM_7")
