// SPDX-License-Identifier: MIT
// The sanitizer build's leak check, for the windowed program: what the
// libraries behind SDL keep until the process ends (D-Bus's session
// connection, which SDL opens to hold off the screen saver) is theirs, not
// ours; so is the keyboard map that SDL was reading from a display that went
// away, when SDL was left there (x11_display.h). Everything allocated by our
// own code stays checked. Linked into sanitizer builds only, where
// LeakSanitizer asks for this list.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:XkbGetMap\n";
}
