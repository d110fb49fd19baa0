/* first_frame_watch: runs a command and prints how long after its start the X server first
 * shows a picture in a window it makes, watched from outside through the DAMAGE extension, so
 * no tracer slows the program and no clock of the program is trusted.
 *
 *   first_frame_watch COMMAND [ARGS...]
 *
 * Prints "first frame after N ms" (from just before the fork) once a window made after the
 * start is first drawn into, then waits for the command and exits with its status (1 when no
 * window was drawn into). The display is $DISPLAY. Built by tools/perf/startup_time.sh; it
 * needs libX11 and libXdamage at run time only (the few declarations below stand in for the
 * DAMAGE headers, which a machine without the development package lacks). */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

typedef XID Damage;
Bool XDamageQueryExtension(Display* display, int* event_base, int* error_base);
Damage XDamageCreate(Display* display, Drawable drawable, int level);
enum { kDamageReportNonEmpty = 3, kDamageNotify = 0 };

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: first_frame_watch COMMAND [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  int damage_event = 0, damage_error = 0;
  if (!display || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
    fprintf(stderr, "first_frame_watch: no X display with the DAMAGE extension\n");
    return 2;
  }
  /* Windows the command makes are children of the root: no window manager reparents them
   * under Xvfb, and with one the frame window's child is still made under the root first. */
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const double start = now_ms();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[1], argv + 1);
    perror("first_frame_watch: exec");
    _exit(127);
  }
  int shown = 0;
  while (!shown) {
    /* Woken at once by an event; between events, look whether the command ended undrawn. */
    while (!XPending(display)) {
      struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, 10);
      int status = 0;
      if (!XPending(display) && waitpid(child, &status, WNOHANG) == child) {
        fprintf(stderr, "first_frame_watch: the command ended without drawing a window\n");
        return 1;
      }
    }
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == CreateNotify) {
      /* A report level of "non-empty" sends one event, at the first drawing. */
      XDamageCreate(display, e.xcreatewindow.window, kDamageReportNonEmpty);
      XFlush(display);
    } else if (e.type == damage_event + kDamageNotify) {
      printf("first frame after %.1f ms\n", now_ms() - start);
      fflush(stdout);
      shown = 1;
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
