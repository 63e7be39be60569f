#pragma once
// The program's main procedure: start-up, the event loop with its dispatch, and shutdown.
#include "core/viewer_state.h"
#include "platform/events.h"

#include <QString>

class Platform;
struct CommandLine;

// Builds the main window, its menu, the scroller, the view and the images, and sets the start-up state;
// the layout is that of the glyph height already in the state.
void startUp(ViewerState& state, Platform& platform);
// Starts up exactly as without arguments but in the glyph height asked for, then loads the file, if any,
// from its offset on, as a file chosen in "Open" is loaded, and draws it once, in the display options
// the command line asked for.
void startUpWith(ViewerState& state, Platform& platform, const CommandLine& commandLine);
// Hands one event to the handler that owns it.
void dispatch(ViewerState& state, Platform& platform, const Event& event);
// Waits for events and dispatches them until a handler asks to quit.
void runEventLoop(ViewerState& state, Platform& platform);
void shutDown(ViewerState& state, Platform& platform);
