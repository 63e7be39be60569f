#pragma once
// The kinds of event the viewer's loop acts on.
#include "core/found_fonts.h"

#include <QString>
#include <variant>
#include <vector>

struct MenuEvent {
    int commandId = 0;
};

// A left click on an image view.
struct GadgetEvent {
    int gadget = 0;
    // Where the button went down, in the gadget's own pixels (for the sheet view: zoomed sheet
    // coordinates, both scroll offsets included).
    int x = 0;
    int y = 0;
};

struct CloseEvent {
    int window = 0;
};

// A local file dropped on the main window.
struct DropEvent {
    QString path;
};

// The watched file changed on disk (written, replaced, removed or back again).
struct FileChangedEvent {
    QString path;
};

// A key bound through the platform's keys was pressed.
struct KeyEvent {
    int commandId = 0;
};

// The font search numbered `search`, running in the background, has scanned that share of its file.
struct FontSearchProgressEvent {
    int search = 0;
    int percent = 0;
};

// The font search numbered `search` has ended: with the fonts found, best first, or with the file unread.
struct FontSearchDoneEvent {
    int search = 0;
    bool read = false;
    std::vector<FontPlace> fonts;
};

using Event = std::variant<MenuEvent, GadgetEvent, CloseEvent, DropEvent, FileChangedEvent, KeyEvent,
                           FontSearchProgressEvent, FontSearchDoneEvent>;
