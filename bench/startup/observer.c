/* One start of a program watched from the X server: run inside an X server with
 * no other client drawing. Prints, in milliseconds from just before the fork:
 *   first-paint-ms  the first damage to any window;
 *   settled-ms      the last damage before 300 ms without any;
 * then, 1 s after the first paint, rss-kb and pss-kb of the process
 * (/proc/PID/smaps_rollup); then, with --keys N, key-us lines: N presses of the
 * keys given (keysym names, in turn), each from the XTest press to the next
 * damage. The program is then asked to end with SIGTERM.
 * Usage: observer [--keys N] [--key-names 1,2,Escape] -- PROGRAM [ARG...] */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static const double kQuietMs = 300.0;
static const double kGiveUpMs = 20000.0;

static Display *dpy;
static int damageEvent;

static double nowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* Waits up to `ms` for a damage notification; returns its arrival time, or a
 * negative value when none came. Other events are dropped. */
static double nextDamage(double ms)
{
    const double until = nowMs() + ms;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == damageEvent + XDamageNotify)
                return nowMs();
        }
        const double left = until - nowMs();
        if (left <= 0)
            return -1;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, (int)(left + 1));
    }
}

/* Drops damage until `ms` pass without any. */
static void waitQuiet(double ms)
{
    while (nextDamage(ms) >= 0) {
    }
}

static long smapsKb(pid_t pid, const char *field)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE *f = fopen(path, "r");
    long kb = -1;
    const size_t n = strlen(field);
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0 && line[n] == ':')
            kb = atol(line + n + 1);
    if (f)
        fclose(f);
    return kb;
}

/* The viewable top-level window whose _NET_WM_PID is `pid`. */
static Window windowOf(pid_t pid)
{
    const Atom wmPid = XInternAtom(dpy, "_NET_WM_PID", False);
    Window root, parent, *children = NULL, found = None;
    unsigned int count = 0;
    XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count && found == None; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = NULL;
        XWindowAttributes wa;
        if (XGetWindowAttributes(dpy, children[i], &wa) && wa.map_state == IsViewable
            && XGetWindowProperty(dpy, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                  &after, &data) == Success
            && data && items == 1 && (pid_t)*(unsigned long *)data == pid)
            found = children[i];
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return found;
}

static void pressKeys(pid_t pid, int presses, char *names)
{
    KeyCode codes[16];
    int n = 0;
    names = strdup(names);
    for (char *name = strtok(names, ","); name && n < 16; name = strtok(NULL, ",")) {
        const KeySym sym = XStringToKeysym(name);
        if (sym == NoSymbol || !(codes[n] = XKeysymToKeycode(dpy, sym))) {
            fprintf(stderr, "observer: no key for '%s'\n", name);
            exit(2);
        }
        ++n;
    }
    free(names);
    const Window w = windowOf(pid);
    if (w == None || n == 0) {
        fprintf(stderr, "observer: the program's window was not found\n");
        return;
    }
    /* The pointer away from the window (no hover, no tooltips), the keyboard on it. */
    XTestFakeMotionEvent(dpy, -1, DisplayWidth(dpy, DefaultScreen(dpy)) - 1,
                         DisplayHeight(dpy, DefaultScreen(dpy)) - 1, 0);
    XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
    XFlush(dpy);
    waitQuiet(kQuietMs);
    for (int i = 0; i < presses; ++i) {
        const double start = nowMs();
        XTestFakeKeyEvent(dpy, codes[i % n], True, 0);
        XFlush(dpy);
        const double painted = nextDamage(1000);
        XTestFakeKeyEvent(dpy, codes[i % n], False, 0);
        XFlush(dpy);
        if (painted >= 0)
            printf("key-us %.1f\n", (painted - start) * 1e3);
        waitQuiet(40);
    }
}

int main(int argc, char **argv)
{
    int presses = 0, first = 1;
    char *names = "1,2,Escape";
    for (; first < argc && strcmp(argv[first], "--") != 0; ++first) {
        if (strcmp(argv[first], "--keys") == 0 && first + 1 < argc)
            presses = atoi(argv[++first]);
        else if (strcmp(argv[first], "--key-names") == 0 && first + 1 < argc)
            names = argv[++first];
    }
    if (first + 1 >= argc) {
        fprintf(stderr, "usage: observer [--keys N] [--key-names A,B] -- PROGRAM [ARG...]\n");
        return 2;
    }
    char **command = argv + first + 1;
    dpy = XOpenDisplay(NULL);
    int damageError, major, minor, xtestEvent, xtestError;
    if (!dpy || !XDamageQueryExtension(dpy, &damageEvent, &damageError)
        || !XTestQueryExtension(dpy, &xtestEvent, &xtestError, &major, &minor)) {
        fprintf(stderr, "observer: needs an X server with the DAMAGE and XTEST extensions\n");
        return 2;
    }
    XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSync(dpy, False);
    waitQuiet(50);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    const double firstPaint = nextDamage(kGiveUpMs);
    if (firstPaint < 0) {
        fprintf(stderr, "observer: no paint within %.0f s\n", kGiveUpMs / 1e3);
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
        return 1;
    }
    double settled = firstPaint, next;
    while ((next = nextDamage(kQuietMs)) >= 0)
        settled = next;
    printf("first-paint-ms %.2f\nsettled-ms %.2f\n", firstPaint - start, settled - start);
    const double memoryAt = firstPaint + 1000.0;
    while (nowMs() < memoryAt)
        nextDamage(memoryAt - nowMs());
    printf("rss-kb %ld\npss-kb %ld\n", smapsKb(pid, "Rss"), smapsKb(pid, "Pss"));
    fflush(stdout);
    if (presses > 0)
        pressKeys(pid, presses, names);
    fflush(stdout);

    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    XCloseDisplay(dpy);
    return 0;
}
