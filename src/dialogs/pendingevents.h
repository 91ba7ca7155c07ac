#pragma once
// The only places where a long command, running in the event loop's
// thread, lets events through before it goes on. The HTTP client's Get runs
// a nested loop of its own (http/httpclient.h says why).

// A step of a long command at which the events waiting are handled: a
// changed status or progress text is painted, and the user's Cancel, Stop
// or Escape arrives.
void ProcessPendingMessages();

// A pause of that many milliseconds in a nested event loop: the windows
// stay alive and a Stop still arrives, and no core is kept busy.
void PauseWithEvents(int milliseconds);
