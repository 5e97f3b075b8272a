// A file of a library on the framework: it sees the framework and the engine interface, not the layers above.
#include "framework/Config.h"
#include "platform/hgefont.h"

#include "gamelogic/Field.h"
#include "screens/Button.h"
