// x_input: real input at the X server, as a player's keyboard and mouse would give it.
//   x_input key KEYSYM | down KEYSYM | up KEYSYM | click X Y
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Display* display = XOpenDisplay(0);
  if (!display) return 2;
  const char* what = argv[1];
  if (strcmp(what, "click") == 0 && argc == 4) {
    XTestFakeMotionEvent(display, -1, atoi(argv[2]), atoi(argv[3]), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
  } else {
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
    if (!code) return 3;
    if (strcmp(what, "up") != 0) XTestFakeKeyEvent(display, code, True, CurrentTime);
    if (strcmp(what, "down") != 0) XTestFakeKeyEvent(display, code, False, CurrentTime);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
