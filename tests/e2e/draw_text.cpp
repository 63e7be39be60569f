// An X client that draws a line of text in a font the X server serves, as a terminal would: white on black
// in a window at the top-left corner of the screen, exactly as wide and high as the text's cells, until it
// is ended. It says "connected" once it holds its connection, so a test can change the server's font path
// knowing a client stays (a server whose last client leaves starts afresh and forgets its font path), and
// waits up to a minute for the font to appear. A bare server has no window manager: the window is placed
// where it asks.
//   draw_text FONT TEXT
#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

void pause() {
    const timespec step{0, 50'000'000};
    nanosleep(&step, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* display = nullptr;
    // A server that has just lost its last client is starting afresh and refuses connections a moment.
    for (int attempt = 0; attempt < 400 && !display; ++attempt, pause()) display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "draw_text: no display\n");
        return 2;
    }
    std::printf("connected\n");
    std::fflush(stdout);
    XFontStruct* font = nullptr;
    for (int attempt = 0; attempt < 1200 && !font; ++attempt, pause())
        font = XLoadQueryFont(display, argv[1]);
    if (!font) {
        std::fprintf(stderr, "draw_text: the server has no font %s\n", argv[1]);
        return 1;
    }
    const int length = int(std::strlen(argv[2]));
    const int width = XTextWidth(font, argv[2], length), height = font->ascent + font->descent;
    const int screen = DefaultScreen(display);
    const unsigned long black = BlackPixel(display, screen), white = WhitePixel(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = black;
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                        unsigned(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel, &attributes);
    XSelectInput(display, window, ExposureMask);
    XGCValues values{};
    values.foreground = white;
    values.background = black;
    values.font = font->fid;
    const GC gc = XCreateGC(display, window, GCForeground | GCBackground | GCFont, &values);
    XMapRaised(display, window);
    std::printf("%d %d\n", width, height);
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XDrawImageString(display, window, gc, 0, font->ascent, argv[2], length);
            XFlush(display);
        }
    }
}
