/* Starts a program and prints, in milliseconds, how long it took until its first top-level window was
 * mapped on the X display; then ends the program. Without a window manager a top-level window is a child
 * of the root window, so watching the root's substructure sees the map. Exits 1, printing nothing, when
 * the program ends or 30 s pass without a window.
 *
 *   startup_probe PROGRAM [ARGS...]
 */
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    /* A fresh Xvfb now and then refuses a connection (EAGAIN): try again a few times before giving up. */
    xcb_connection_t* c = NULL;
    for (int attempt = 0; attempt < 20; ++attempt) {
        c = xcb_connect(NULL, NULL);
        if (!xcb_connection_has_error(c)) break;
        xcb_disconnect(c);
        c = NULL;
        usleep(50000);
    }
    if (!c) {
        fprintf(stderr, "cannot connect to the X display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    /* A round trip, so the event mask is in force before the program starts. */
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    const double start = now();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    /* Events are polled, so a program that ends (or hangs) without mapping a window ends the probe too. */
    double mapped = -1;
    int exited = 0;
    struct pollfd wait = {xcb_get_file_descriptor(c), POLLIN, 0};
    while (mapped < 0 && !exited && now() - start < 30000 && !xcb_connection_has_error(c)) {
        xcb_generic_event_t* e;
        while (mapped < 0 && (e = xcb_poll_for_event(c))) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const xcb_map_notify_event_t* m = (const xcb_map_notify_event_t*)e;
                if (m->event == root && !m->override_redirect) mapped = now() - start;
            }
            free(e);
        }
        if (mapped >= 0) break;
        exited = waitpid(child, NULL, WNOHANG) == child;
        if (!exited) poll(&wait, 1, 10);
    }
    if (!exited) {
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
    }
    xcb_disconnect(c);
    if (mapped < 0) return 1;
    printf("%.2f\n", mapped);
    return 0;
}
