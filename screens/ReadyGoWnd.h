// The "go" picture after the level caption; play starts when it closes.
#pragma once

#include "screens/SoundPopupWnd.h"

class ReadyGoWnd : public SoundPopupWnd
{
public:
    ReadyGoWnd();
};
