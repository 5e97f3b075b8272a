// A file of a library on the screens: what game code may include and what it may not.
#include "base/FormattedException.h"
#include "platform/Win32.h"
#include "platform/hge.h"
#include "screens/Button.h"
#include <sys/stat.h>
#include <vector>

#include "../../../platform/SdlInput.h"
#include "platform/EngineTesting.h"
#include "platform/SdlEngine.h"
#include <SDL.h>
#include <SDL2/SDL.h>
#include <SDL_events.h>
#include <stb/stb_image.h>
#include <stb_image.h>
