// SDL shows a message box from a process of its own (the X11 box forks, the Wayland one runs
// zenity), which would outlive the game and take a termination signal for the game's own.
// Shown through here, the box's process ends with the game, and a signal that ends a
// program closes the box at once.
#pragma once

namespace MessageBoxProcess
{
// Shows the box until it is clicked away; false when SIGTERM, SIGINT or SIGHUP closed it.
bool Show(bool error, const char* caption, const char* text);
} // namespace MessageBoxProcess
